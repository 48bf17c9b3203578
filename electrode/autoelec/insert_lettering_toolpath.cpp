/* insert_lettering_toolpath: lettering on a mould insert machined by a CAM
   text operation. A site is picked on a face before the dialog; the text
   (typed, stored, or a solid's or part's name) is previewed there as a
   note. Apply keeps the note, cuts the letters into the insert as solids
   from the letter template part, and makes a PL_TEXT operation in the
   plane of the face or a FIX_TEXT operation on it, in a program group it
   can create.
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads: lang\insert_lettering_toolpath.txt, config.def (stored texts),
   config_tool_libref.def, cam_kx\other_template\mr_kz_template.prt,
   temp\kx_part.prt. Writes: temp\insert_lettering_toolpath_<release>.dat
   (744 bytes). */
#define UF_CALL_SOURCE "insert_lettering_toolpath"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "blanklib.h"
#include "insert_lettering_letters.h"
#include "insert_lettering_text.h"
#include "insert_lettering_toolpath_dlg_kx_items.h"
#include "letter_cam.h"
#include "oper_cut_data.h"
#include "my_func.h"
#include "planbuild.h"
#include "prog_name_unique.h"
#include "uf.h"
#include "uf_assem.h"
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
#include "uf_undo.h"

#define I(id) INSERT_LETTERING_TOOLPATH_##id
#define IL_CATALOGUE "D:\\kx_conf\\lang\\insert_lettering_toolpath.txt"
#define IL_CONFIG "D:\\kx_conf\\config.def"
#define IL_GROUP_NAME_MAX 30

/* The 744 bytes of temp\insert_lettering_toolpath_<release>.dat. */
typedef struct insert_text_state_record {
  char text[256];       /* STR_0 */
  char font_text[100];  /* OPTION_13 entry text; "" for the first entry */
  int zero;
  double height;        /* REAL_1 */
  double depth;         /* REAL_2 */
  double angle;         /* REAL_3 */
  double width_ratio;   /* REAL_11 */
  double spacing;       /* REAL_12 */
  double step;          /* REAL_9 */
  int part_type;        /* RADIO_0 */
  int text_source;      /* RADIO_1 */
  int rotation_type;    /* RADIO_3 */
  int solids;           /* TOGGLE_8 */
  int keep_note;        /* TOGGLE_9 */
  int cam;              /* TOGGLE_15 */
  int mcs_kind;         /* RADIO_20 */
  int z0_rule;          /* RADIO_21 */
  int oper_kind;        /* RADIO_23 */
  int group_kind;       /* RADIO_22 */
  int named_group;      /* TOGGLE_23 */
  int libref;           /* OPTION_25 */
  int tool;             /* OPTION_26 */
  int full_cut_data;    /* TOGGLE_33 */
  int template_tool;    /* TOGGLE_34 */
  char group_name[260]; /* STR_24 */
  double stock;         /* REAL_22 */
  double clearance;     /* REAL_26 */
} insert_text_state_record;

static_assert(sizeof(insert_text_state_record) == 744, "insert_lettering_toolpath.dat is 744 bytes");
static_assert(offsetof(insert_text_state_record, height) == 360, "REAL_1 at 360");
static_assert(offsetof(insert_text_state_record, part_type) == 408, "RADIO_0 at 408");
static_assert(offsetof(insert_text_state_record, template_tool) == 464, "TOGGLE_34 at 464");
static_assert(offsetof(insert_text_state_record, group_name) == 468, "STR_24 at 468");
static_assert(offsetof(insert_text_state_record, stock) == 728, "REAL_22 at 728");
static_assert(offsetof(insert_text_state_record, clearance) == 736, "REAL_26 at 736");

static insert_text_state_record s_state;

/* item | record, member | range | fallback | flags: the constructor sets
   every item by its own rules; the table reads them back for Apply. */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_0), insert_text_state_record, text, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NULL, insert_text_state_record, font_text, 0),
    MY_REAL_FIELD(I(REAL_1), insert_text_state_record, height, -1e4, 1e4, 3.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_2), insert_text_state_record, depth, -1e4, 1e4, 0.2, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_3), insert_text_state_record, angle, -1e6, 1e6, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_11), insert_text_state_record, width_ratio, -1e4, 1e4, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_12), insert_text_state_record, spacing, -1e4, 1e4, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_9), insert_text_state_record, step, -1e4, 1e4, 2.0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_0), insert_text_state_record, part_type, 0, 1, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_1), insert_text_state_record, text_source, 0, 4, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_3), insert_text_state_record, rotation_type, 0, 4, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_8), insert_text_state_record, solids, 1, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_9), insert_text_state_record, keep_note, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_15), insert_text_state_record, cam, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_20), insert_text_state_record, mcs_kind, 0, 2, 2, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_21), insert_text_state_record, z0_rule, 0, 1, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_23), insert_text_state_record, oper_kind, 0, 1, 1, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(RADIO_22), insert_text_state_record, group_kind, 0, 1, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_23), insert_text_state_record, named_group, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(OPTION_25), insert_text_state_record, libref, 0, 6, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(OPTION_26), insert_text_state_record, tool, 0, LETTER_CAM_TOOL_MENU_MAX, 0,
                 MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_33), insert_text_state_record, full_cut_data, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_34), insert_text_state_record, template_tool, 1, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_24), insert_text_state_record, group_name, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_22), insert_text_state_record, stock, -1e4, 1e4, 0.05, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_26), insert_text_state_record, clearance, -1e5, 1e5, 20.0, MY_FIELD_SET_BY_COMMAND),
};
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state,
                                 sizeof s_state, 0};

/* ---- working state of one run ---- */

/* One run's working state: reset at the entry, so that a run starts clean
   whatever an earlier run of the loaded library left. */
typedef struct insert_text_run {
  letter_cam_ctx ctx;
  tag_t *visible;
  int visible_count;
  tag_t component;
  int site_set;
  tag_t site_solid;
  tag_t site_face;
  int dialog_id;
} insert_text_run;

static insert_text_run s_run;

/* The site and the note stay under their own names: the failure report
   quotes the calls that make and delete the note. */
static double s_site[3], s_normal[3] = {0, 0, 1};
static tag_t s_note;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  lettering_forget_pick();
  memset(s_site, 0, sizeof s_site);
  s_normal[0] = s_normal[1] = 0;
  s_normal[2] = 1;
  s_note = NULL_TAG;
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
}

static void defaults(insert_text_state_record *s) {
  memset(s, 0, sizeof *s);
  char mark[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text("set_font_option_menu_01:", mark, IL_CATALOGUE))
    snprintf(s->font_text, sizeof s->font_text, "blockfont %s", mark);
  s->height = 3.0;
  s->depth = 0.2;
  s->step = 2.0;
  s->solids = 1;
  s->mcs_kind = 2;
  s->oper_kind = 1;
  s->template_tool = 1;
  s->stock = 0.05;
  s->clearance = 20.0;
}

static void message(const char *key) { letter_cam_message(&s_run.ctx, key); }
static int ask_int(const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, s_run.dialog_id, item); }
static double ask_real(const char *item) { return MY_dlg_ask_real(UF_CALL_SOURCE, s_run.dialog_id, item); }
static void set_text(const char *item, const char *text) { MY_dlg_set_text(UF_CALL_SOURCE, s_run.dialog_id, item, text); }

/* ---- site and text ---- */

/* The faces of the shown solids that hold the point: the insert solid, the
   face, the normal there; first_only stops at the first (entry), else the
   last found wins (a new site). A component's solid shows in the host only
   as its part's own body: with one picked, the point is looked for on it in
   its part's coordinates and the normal carried into the assembly's. 1 when
   one was found. */
static int site_on_faces(const double point[3], int first_only) {
  int found = 0;
  int in_component = s_run.component != NULL_TAG && ask_int(I(RADIO_0)) == 1;
  tag_t *solids = in_component ? &s_run.component : s_run.visible;
  int solid_count = in_component ? 1 : s_run.visible_count;
  double to_assembly[12], to_part[12], on_part[3];
  lettering_component_placement(in_component ? s_run.component : NULL_TAG, to_assembly);
  lettering_invert_rigid(to_assembly, to_part);
  lettering_map_point(to_part, point, on_part);
  for (int i = 0; i < solid_count && !(found && first_only); ++i) {
    uf_list_p_t faces = NULL;
    if (UF_CALL(UF_MODL_ask_body_faces(solids[i], &faces)) != 0) continue;
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(faces, &n));
    for (int f = 0; f < n && !(found && first_only); ++f) {
      tag_t face = NULL_TAG;
      int status = 0;
      if (UF_CALL(UF_MODL_ask_list_item(faces, f, &face)) != 0) continue;
      if (UF_MODL_ask_point_containment(on_part, face, &status) != 0 || status != 1) continue;
      double parm[2], on[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
      if (UF_CALL(UF_MODL_ask_face_parm(face, on_part, parm, on)) != 0 ||
          UF_CALL(UF_MODL_ask_face_props(face, parm, on, u1, v1, u2, v2, normal, radii)) != 0)
        continue;
      lettering_map_direction(to_assembly, normal, normal);
      s_run.site_solid = solids[i];
      s_run.site_face = face;
      memcpy(s_site, point, sizeof s_site);
      memcpy(s_normal, normal, sizeof s_normal);
      found = 1;
    }
    UF_MODL_delete_list(&faces);
  }
  return found;
}

static void object_name(tag_t object, char *name, size_t size) {
  char buffer[UF_OBJ_NAME_BUFSIZE] = "";
  if (object != NULL_TAG) MY_read_object_name(object, buffer);
  snprintf(name, size, "%s", buffer);
}

/* The text of source (RADIO_1) in part type (RADIO_0); 0 when it changes
   nothing. */
static int text_of_source(int source, int part_type, char *text, size_t size) {
  text[0] = '\0';
  if (source == 0) {
    object_name(s_run.site_solid, text, size);
  } else if (source == 1 && part_type == 1) {
    if (s_run.component == NULL_TAG) {
      message("text_source_01:");
      return 0;
    }
    lettering_component_part_name(s_run.component, text, size);
  } else if (source == 1 || source == 2) {
    lettering_part_bare_name(UF_PART_ask_display_part(), text, size);
  } else if (source == 3) {
    lettering_part_bare_name(UF_ASSEM_ask_work_part(), text, size);
  } else {
    return 0;
  }
  lettering_upper_ascii(text);
  return 1;
}

/* Makes the note of STR_0 at the site (the preview, and the note an apply
   keeps); 0 without one. */
static int create_note_text(void) {
  /* a preview that cannot be deleted stays the one shown (no second note) */
  if (s_note != NULL_TAG && UF_CALL(UF_OBJ_delete_object(s_note)) != 0) return 0;
  s_note = NULL_TAG;
  char text[LETTERING_TEXT_BUFSIZE] = "";
  MY_dlg_ask_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), text, sizeof text);
  double height = ask_real(I(REAL_1));
  if (height <= 0) {
    message("create_note_text_03:");
    return 0;
  }
  if (!s_run.site_set || text[0] == '\0') return 0;
  double angle = ask_real(I(REAL_3)), ratio = ask_real(I(REAL_11)), spacing = ask_real(I(REAL_12));
  int solids = ask_int(I(TOGGLE_8)), font_index = ask_int(I(OPTION_13));
  int own_font = letter_drafting_font(&s_run.ctx);
  set_drf_text_font(font_index, letter_font_of_index(&s_run.ctx, font_index));
  /* The host's notes take their origin in absolute coordinates and lie in
     no plane of their own, so the note is made at the site point itself
     and laid into the face by moving its origin (no frame made the WCS). */
  int c = site_direction_code(s_normal);
  int mpi[UF_DRF_NUM_INT_PREFS], saved_i[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS], saved_r[UF_DRF_NUM_REAL_PREFS];
  char rad[UF_DRF_SYMBOL_TEXT_BUFSIZE], dia[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  int have_prefs = UF_CALL(UF_DRF_ask_preferences(saved_i, saved_r, rad, dia)) == 0;
  if (have_prefs) {
    memcpy(mpi, saved_i, sizeof mpi);
    memcpy(mpr, saved_r, sizeof mpr);
    mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = height;
    int plain = solids || ratio <= 0 || spacing <= 0;
    mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = plain ? 1.0 : ratio;
    mpr[UF_DRF_MPR_GENERAL_TEXT_SPACING] = plain ? 0.01 : spacing;
    /* The solid letters stand centred on the site: the note, which the
       text operation engraves, is centred on it too. */
    if (solids) mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 5;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, rad, dia));
  }
  /* The turn and the note frame's reading direction become the lettering
     angle in the absolute axes' plane, where the CAM text of a frame along
     them lays the letters. */
  UF_DRF_lettering_preferences_t letters, saved_letters;
  int have_letters = UF_CALL(UF_DRF_ask_lettering_preferences(&saved_letters)) == 0;
  if (have_letters) {
    static const double kAbsolute[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double x[3], y[3];
    letter_note_frame(c, x, y);
    letters = saved_letters;
    letters.general_text.angle = letter_text_angle_in_frame(x, s_normal, angle, kAbsolute);
    UF_CALL(UF_DRF_set_lettering_preferences(&letters));
  }
  char *lines[1] = {text};
  /* the host takes the note's origin in absolute coordinates */
  UF_CALL(UF_DRF_create_note(1, lines, s_site, UF_DRF_NOTE_HORIZONTAL, &s_note));
  if (have_letters) UF_CALL(UF_DRF_set_lettering_preferences(&saved_letters));
  letter_restore_drafting_font(&s_run.ctx, own_font);
  if (s_note != NULL_TAG) MY_set_line_width(s_note, 2);
  if (have_prefs) UF_CALL(UF_DRF_set_preferences(saved_i, saved_r, rad, dia));
  if (s_note != NULL_TAG) {
    double move[12];
    if (!letter_note_lay_matrix(c, s_normal, s_site, angle, move) || !letter_move_note(s_note, move))
      message("create_note_text_02:");
  }
  return s_note != NULL_TAG;
}

/* ACTION_5: a new site point (and component solid in component mode). */
static void re_selec_text_site_point(void) {
  char prompt[FRAME_TEXT_BUFSIZE] = "", component_prompt[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text("re_selec_text_site_point_02:", prompt, IL_CATALOGUE)) return;
  int part_type = ask_int(I(RADIO_0));
  s_run.component = NULL_TAG;
  if (part_type == 1) {
    if (!read_lang_text("re_selec_text_site_point_01:", component_prompt, IL_CATALOGUE)) return;
    if (!select_component_solid(&s_run.component, component_prompt, IL_CATALOGUE)) return;
  }
  int mode = 14;
  double point[3] = {s_site[0], s_site[1], s_site[2]};
  if (uc1616(prompt, &mode, 0, point) != UF_UI_POINT_GIVEN) return;
  site_on_faces(point, 0);
  s_run.site_set = 1;
  char text[LETTERING_TEXT_BUFSIZE];
  if (text_of_source(ask_int(I(RADIO_1)), part_type, text, sizeof text)) set_text(I(STR_0), text);
  create_note_text();
}

/* ---- CAM ---- */

/* A new program group of the name (made unique, at most 30 bytes) under
   the parent; 0 after its message. */
static int create_nc_prog_grou(const char *name, tag_t *group, tag_t parent) {
  *group = NULL_TAG;
  if (name == NULL || name[0] == '\0') return message("create_nc_prog_grou_01:"), 0;
  logical running = false;
  UF_CALL(UF_CAM_is_session_initialized(&running));
  if (!running && UF_CALL(UF_CAM_init_session()) != 0) return message("create_nc_prog_grou_02:"), 0;
  int n = 0;
  char **types = NULL;
  UF_CALL(UF_CAM_opt_ask_types(&n, &types));
  int has_tt = 0;
  for (int i = 0; i < n; ++i) has_tt = has_tt || strcmp(types[i], "TT") == 0;
  char first[UF_OBJ_NAME_BUFSIZE] = "";
  if (n > 0) snprintf(first, sizeof first, "%s", types[0]);
  if (types != NULL) UF_free_string_array(n, types);
  if (n == 0) return message("create_nc_prog_grou_03:"), 0;
  tag_t setup = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  if (setup == NULL_TAG) {
    if (!has_tt && UF_CALL(UF_CAM_opt_add_type(LETTER_CAM_TT_PART)) != 0) message("create_nc_prog_grou_04:");
    UF_CALL(UF_SETUP_create(UF_PART_ask_display_part(), first));
  }
  char unique[UF_OBJ_NAME_BUFSIZE + 16], cut[UF_OBJ_NAME_BUFSIZE + 16];
  letter_cut_at_character(name, IL_GROUP_NAME_MAX, cut, sizeof cut);
  make_unique_prog_name(cut, unique, sizeof unique);
  letter_cut_at_character(unique, IL_GROUP_NAME_MAX, unique, sizeof unique);
  UF_CALL(UF_NCPROG_create("TT", "PROGRAM", group));
  if (*group == NULL_TAG) return 0;
  UF_CALL(UF_OBJ_set_name(*group, unique));
  if (parent == NULL_TAG) return message("create_nc_prog_grou_07:"), 0;
  logical can = false;
  if (UF_CALL(UF_NCGROUP_can_accept_member(parent, *group, &can)) == 0 && can) {
    UF_CALL(UF_NCGROUP_accept_member(parent, *group));
    letter_cam_refresh(&s_run.ctx);
    return 1;
  }
  char parent_name[UF_OBJ_NAME_BUFSIZE] = "", a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
  MY_read_object_name(parent, parent_name);
  if (read_lang_text("create_nc_prog_grou_05:", a, IL_CATALOGUE) &&
      read_lang_text("create_nc_prog_grou_06:", b, IL_CATALOGUE)) {
    char line[3 * FRAME_TEXT_BUFSIZE];
    snprintf(line, sizeof line, "%s %s %s %s", parent_name, a, unique, b);
    MY_show_message(line);
  }
  return 0;
}

/* A refusal of a group to take the operation: "text: name text", then the
   host's reason. 0 when a text cannot be read. */
static int refusal(const char *key1, tag_t group, const char *key2, int code) {
  char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "", name[UF_OBJ_NAME_BUFSIZE] = "";
  if (!read_lang_text(key1, a, IL_CATALOGUE) || !read_lang_text(key2, b, IL_CATALOGUE)) return 0;
  MY_read_object_name(group, name);
  char line[3 * FRAME_TEXT_BUFSIZE];
  snprintf(line, sizeof line, "%s: %s %s", a, name, b);
  MY_show_message(line);
  char reason[133] = "";
  UF_get_fail_message(code, reason);
  MY_show_message(reason);
  return 1;
}

/* Puts the operation into the group, reporting a refusal; 0 only when a
   refusal's text cannot be read. */
static int place_in(tag_t group, tag_t oper, const char *key1, const char *key2) {
  logical can = false;
  int code = UF_CALL(UF_NCGROUP_can_accept_member(group, oper, &can));
  if (code == 0 && can) {
    code = UF_CALL(UF_NCGROUP_accept_member(group, oper));
    if (code == 0) return 1;
  }
  return refusal(key1, group, key2, code != 0 ? code : UF_err_cam_cannot_accept);
}

static int create_plane_text_oper(tag_t workpiece, tag_t program, const tool_libref_rec *rec, tag_t *notes,
                                  int note_count, const insert_text_state_record *r) {
  if (rec == NULL) return message("PLANE_TEX_01:"), 0;
  tag_t oper = NULL_TAG, tool = NULL_TAG;
  UF_CALL(UF_OPER_create(LETTER_CAM_TEMPLATE_TYPE, "PL_TEXT", &oper));
  if (oper == NULL_TAG) return 0;
  if (!letter_oper_tool(&s_run.ctx, rec, &tool)) return 0;
  if (!place_in(tool, oper, "PLANE_TEX_02:", "PLANE_TEX_03:")) return 0;
  if (!place_in(workpiece, oper, "PLANE_TEX_04:", "PLANE_TEX_05:")) return 0;
  UF_CALL(UF_CAMTEXT_append_items(oper, note_count, notes));
  /* the notes lie in the face: the first one's origin is on its plane */
  double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  UF_CALL(UF_DRF_ask_origin(notes[0], origin));
  /* the text plane's axes by the code of the site normal: the note frame's */
  letter_note_frame(site_direction_code(s_normal), x, y);
  tag_t xform = NULL_TAG;
  UF_CALL(UF_SO_create_xform_doubles(oper, UF_SO_update_after_modeling, origin, x, y, 1.0, &xform));
  if (xform != NULL_TAG) {
    UF_CALL(UF_SO_dont_update(xform));
    UF_CALL(UF_PARAM_set_tag_value(oper, UF_PARAM_FLOOR_PLANE, xform));
  }
  logical can = false;
  int code = UF_CALL(UF_NCGROUP_can_accept_member(program, oper, &can));
  if (code != 0 || !can) {
    refusal("PLANE_TEX_06:", program, "PLANE_TEX_07:", code != 0 ? code : UF_err_cam_cannot_accept);
  } else {
    double release = 0;
    MY_ask_nx_release_int(&release);
    if (release >= 4 && release < 7)
      UF_CALL(UF_NCGROUP_accept_member(program, oper));
    else if (!call_move_oper_to_group(program, oper))
      s_run.ctx.failed = 1;  /* the bridge wrote why to the listing */
  }
  if (r->full_cut_data)
    MY_set_oper_cut_data_by_libref(oper, tool, s_run.ctx.tools);
  else
    set_oper_feeds_by_tool_list(&s_run.ctx, oper, tool, s_run.ctx.tools);
  UF_CALL(UF_PARAM_generate(oper, NULL));
  letter_cam_refresh(&s_run.ctx);
  return 1;
}

/* The solid the paths machine: the site's solid, or in component mode the
   first occurrence of the component's solid, which places it in the
   assembly the note and the machining frame are in. NULL_TAG after a
   message when the component's solid has no occurrence. */
static tag_t machined_solid(void) {
  if (ask_int(I(RADIO_0)) != 1 || s_run.component == NULL_TAG) return s_run.site_solid;
  tag_t occ = lettering_solid_occurrence(s_run.site_solid);
  if (occ == NULL_TAG) message("mr_kz_03:");
  return occ;
}

/* The rows X, Y, Z of an MCS group's frame; the absolute axes when it has
   none. */
static void mcs_axes(tag_t mcs, double m[9]) {
  static const double kAbsolute[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  memcpy(m, kAbsolute, sizeof kAbsolute);
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  double origin[3];
  if (UF_CALL(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys)) == 0 && csys != NULL_TAG &&
      UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, origin)) == 0)
    UF_CALL(UF_CSYS_ask_matrix_values(matrix, m));
}

/* The text the operation engraves: with letters cut, the notes laid over
   them (the letters' own layout, read in the machining frame), and the
   site's note goes unless it is kept; else the site's note. The count. */
static int engraved_notes(tag_t note, const letter_solids_request *letters, tag_t mcs, tag_t *notes, int max) {
  if (letters == NULL) {
    notes[0] = note;
    return 1;
  }
  double frame[9];
  mcs_axes(mcs, frame);
  int count = template_letter_notes(letters, frame, notes, max);
  if (count == 0) {
    s_run.ctx.failed = 1;  /* letters no path engraves: the apply goes back */
    return 0;
  }
  if (!ask_int(I(TOGGLE_9))) UF_CALL(UF_OBJ_delete_object(note));
  return count;
}

static void create_insert_text_path(tag_t note, const letter_solids_request *letters, const insert_text_state_record *r) {
  if (note == NULL_TAG) return;
  if (!get_template_oper_and_too(&s_run.ctx)) return;
  tag_t parent = letter_program_root(&s_run.ctx);
  if (r->group_kind == 1) {
    tag_t selected = letter_selected_group(&s_run.ctx);
    if (selected != NULL_TAG)
      parent = selected;
    else
      message("create_cam_path_k_01:");
  }
  tag_t mcs = NULL_TAG, workpiece = NULL_TAG;
  int c = site_direction_code(s_normal);
  tag_t solid = machined_solid();
  if (solid == NULL_TAG) {
    s_run.ctx.failed = 1;
    return;
  }
  if (!get_mcs_and_workpiece(&s_run.ctx, &solid, 1, c, r->mcs_kind, r->z0_rule == 0 ? 0 : 2, r->clearance, &mcs,
                             &workpiece))
    return;
  tag_t program = parent;
  if (r->named_group && r->group_name[0] != '\0') {
    program = letter_find_program_group(r->group_name);
    if (program == NULL_TAG && !create_nc_prog_grou(r->group_name, &program, parent)) {
      s_run.ctx.failed = 1;
      return;
    }
  }
  tool_libref_rec *tool = NULL;
  if (r->template_tool) {
    if (r->oper_kind != 0)
      tool = s_run.ctx.has_fix_tool ? &s_run.ctx.fix_tool : NULL;
    else
      tool = s_run.ctx.has_pl_tool ? &s_run.ctx.pl_tool : NULL;
  } else if (!get_dlg_sel_too(&s_run.ctx, &tool)) {
    s_run.ctx.failed = 1;
    return;
  }
  tag_t notes[LETTERING_TEXT_BUFSIZE];
  int count = engraved_notes(note, letters, mcs, notes, LETTERING_TEXT_BUFSIZE);
  if (count == 0) return;
  if (r->oper_kind != 0)
    create_fix_text_oper(&s_run.ctx, workpiece, program, tool, notes, count, r->stock, r->full_cut_data, NULL);
  else
    create_plane_text_oper(workpiece, program, tool, notes, count, r);
}

/* ---- apply ---- */

static void apply(void) {
  char text[LETTERING_TEXT_BUFSIZE] = "";
  MY_dlg_ask_text(UF_CALL_SOURCE, s_run.dialog_id, I(STR_0), text, sizeof text);
  if (text[0] == '\0') {
    message("apply_01:");
    return;
  }
  /* A site point on no face of a shown solid gives the note no face to lie
     on: nothing is made until a site on a face is picked. */
  if (!s_run.site_set || s_run.site_solid == NULL_TAG) {
    message(ask_int(I(RADIO_0)) == 0 ? "apply_02:" : "apply_03:");
    return;
  }
  letter_apply_guard guard;
  letter_apply_begin(&s_run.ctx, &guard);
  /* the preview shown comes back when the apply is undone */
  tag_t preview = s_note;
  create_note_text();
  tag_t note = s_note;
  int keep = ask_int(I(TOGGLE_9)), cam = ask_int(I(TOGGLE_15));
  if (note != NULL_TAG && (keep || cam)) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    char rad[UF_DRF_SYMBOL_TEXT_BUFSIZE], dia[UF_DRF_SYMBOL_TEXT_BUFSIZE];
    if (UF_CALL(UF_DRF_ask_object_preferences(note, mpi, mpr, rad, dia)) == 0) {
      double ratio = ask_real(I(REAL_11)), spacing = ask_real(I(REAL_12));
      mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT] = ratio <= 0 ? 1.0 : ratio;
      mpr[UF_DRF_MPR_GENERAL_TEXT_SPACING] = spacing <= 0 ? 0.01 : spacing;
      UF_CALL(UF_DRF_set_object_preferences(note, mpi, mpr, rad, dia));
    }
  } else if (note != NULL_TAG) {
    UF_CALL(UF_OBJ_delete_object(note));
    note = NULL_TAG;
  }
  s_note = NULL_TAG;
  letter_solids_request rq;
  memset(&rq, 0, sizeof rq);
  int letters_cut = 0;
  if (ask_int(I(TOGGLE_8))) {
    rq.catalogue = IL_CATALOGUE;
    rq.text = text;
    rq.height = ask_real(I(REAL_1));
    rq.depth = ask_real(I(REAL_2));
    rq.angle = ask_real(I(REAL_3));
    rq.site = s_site;
    rq.normal = s_normal;
    rq.insert = s_run.site_solid;
    rq.component_mode = ask_int(I(RADIO_0)) == 1;
    rq.component_solid = s_run.component;
    letters_cut = mr_kz(&rq);
    if (!letters_cut && rq.failed) s_run.ctx.failed = 1;
  }
  s_run.site_set = 0;
  if (!MY_dlg_record_from_dialog(s_run.dialog_id, &s_record)) {
    if (letter_apply_end(&s_run.ctx, &guard)) s_note = preview;
    return;
  }
  // Without the part's font table (its read failed, listed) the menu lists
  // no font: the remembered one stays for the next run.
  if (s_run.ctx.font_count > 0)
    snprintf(s_state.font_text, sizeof s_state.font_text, "%s", letter_font_text(&s_run.ctx, ask_int(I(OPTION_13))));
  char path[FRAME_PATH_BUFSIZE];
  if (MY_dialog_state_path("insert_lettering_toolpath", 1, path) != NULL)
    MY_dlg_record_write_file(path, &s_record, NULL) || (message("apply_04:"), 0);
  if (cam) create_insert_text_path(note, letters_cut ? &rq : NULL, &s_state);
  if (letter_apply_end(&s_run.ctx, &guard)) s_note = preview;
}

/* ---- dialog ---- */

/* OPTION_4: "空的" and the stored texts of config.def; 0 when the key is
   missing. */
static int fill_stored_texts(void) {
  char value[FRAME_TEXT_BUFSIZE] = "";
  if (!read_config_value_char("insert_lettering_body_sel_text_option_value:", value, IL_CONFIG)) return 0;
  char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  MY_split_semicolon_list(value, fields, &count);
  const char *entries[FRAME_OPTION_FIELDS + 1];
  entries[0] = "空的";
  for (int i = 0; i < count; ++i) entries[i + 1] = fields[i];
  MY_dlg_set_entries(UF_CALL_SOURCE, s_run.dialog_id, I(OPTION_4), entries, count + 1);
  return 1;
}

static int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.dialog_id = dialog_id;
  s_run.ctx.dialog_id = dialog_id;
  MY_dlg_record_forget(&s_record);
  char path[FRAME_PATH_BUFSIZE];
  if (!read_lang_text("constructor_02:", s_run.ctx.part_tools_text, IL_CATALOGUE) ||
      !read_lang_text("constructor_03:", s_run.ctx.empty_slot_text, IL_CATALOGUE)) {
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (MY_dialog_state_path("insert_lettering_toolpath", 1, path) == NULL || !MY_dlg_record_read_file(path, &s_record))
    defaults(&s_state);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(RADIO_0), s_state.part_type);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(RADIO_1), s_state.text_source);
  char text[LETTERING_TEXT_BUFSIZE] = "";
  if (s_state.text_source == 4) {
    snprintf(text, sizeof text, "%s", s_state.text);
  } else if (s_state.text_source == 1 && s_state.part_type == 1) {
    if (s_run.component == NULL_TAG) {
      message("constructor_01:");
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    lettering_component_part_name(s_run.component, text, sizeof text);
  } else if (s_state.text_source >= 0 && s_state.text_source <= 3) {
    text_of_source(s_state.text_source, s_state.part_type, text, sizeof text);
  }
  lettering_upper_ascii(text);
  set_text(I(STR_0), text);
  if (!fill_stored_texts()) {
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  const struct {
    const char *item;
    double value;
  } reals[] = {{I(REAL_1), s_state.height},       {I(REAL_2), s_state.depth},
               {I(REAL_3), rotation_type_angle(s_state.rotation_type, s_state.angle)},
               {I(REAL_11), s_state.width_ratio}, {I(REAL_12), s_state.spacing},
               {I(REAL_9), s_state.step},         {I(REAL_26), s_state.clearance},
               {I(REAL_22), s_state.stock}};
  for (const auto &r : reals) MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, r.item, r.value);
  const struct {
    const char *item;
    int value;
  } ints[] = {{I(RADIO_3), s_state.rotation_type}, {I(TOGGLE_8), s_state.solids},   {I(TOGGLE_9), s_state.keep_note},
              {I(TOGGLE_15), s_state.cam},          {I(RADIO_20), s_state.mcs_kind}, {I(RADIO_21), s_state.z0_rule},
              {I(RADIO_23), s_state.oper_kind},     {I(RADIO_22), s_state.group_kind},
              {I(TOGGLE_23), s_state.named_group}};
  for (const auto &r : ints) MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, r.item, r.value);
  letter_fill_libref_menu(&s_run.ctx, s_state.libref);
  use_libref_option_cb(&s_run.ctx);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_26), s_state.tool);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_34), s_state.template_tool);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_33), s_state.full_cut_data);
  char group[FRAME_TEXT_BUFSIZE] = "";
  MY_ask_display_part_short_name(group);
  set_text(I(STR_24), group[0] != '\0' ? group : s_state.group_name);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(STR_24), s_state.named_group);
  s_record.filled = 1;
  set_font_option_menu(&s_run.ctx, I(OPTION_13), s_state.font_text);
  create_note_text();
  UF_CALL(UF_UI_set_prompt("镶件刻字刀路: 定位文字后应用"));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int close_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  letter_cam_free(&s_run.ctx);
  s_record.filled = 0;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply();
  return UF_UI_CB_EXIT_DIALOG;
}

static int apply_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int cancel_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (s_note != NULL_TAG) UF_CALL(UF_OBJ_delete_object(s_note));
  s_note = NULL_TAG;
  return UF_UI_CB_EXIT_DIALOG;
}

static int named_group_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, s_run.dialog_id, I(STR_24), ask_int(I(TOGGLE_23)));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int text_source_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char text[LETTERING_TEXT_BUFSIZE];
  if (text_of_source(ask_int(I(RADIO_1)), ask_int(I(RADIO_0)), text, sizeof text)) {
    set_text(I(STR_0), text);
    create_note_text();
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int redraw_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  create_note_text();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int stored_text_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int entry = ask_int(I(OPTION_4));
  char text[LETTERING_TEXT_BUFSIZE] = "";
  if (entry > 0) MY_dlg_entry_text(UF_CALL_SOURCE, s_run.dialog_id, I(OPTION_4), entry, text, sizeof text);
  set_text(I(STR_0), text);
  create_note_text();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int rotation_type_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int type = ask_int(I(RADIO_3));
  if (type >= 0 && type <= 3)
    MY_dlg_set_real(UF_CALL_SOURCE, s_run.dialog_id, I(REAL_3), rotation_type_angle(type, ask_real(I(REAL_3))));
  create_note_text();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_10: the site moves by the step in the frame of its code, turned by
   the angle about the normal. */
static int move_text_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int button = data ? data->value.integer : -1;
  if (letter_move_site(s_normal, button, ask_real(I(REAL_9)), ask_real(I(REAL_3)), s_site)) create_note_text();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int new_site_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  re_selec_text_site_point();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(TOGGLE_23), UF_STYLER_VALUE_CHANGED_CB, named_group_step},
    {I(OPTION_25), UF_STYLER_ACTIVATE_CB, letter_libref_step},
    {I(REAL_27), UF_STYLER_ACTIVATE_CB, letter_tool_filter_step},
    {I(RADIO_0), UF_STYLER_VALUE_CHANGED_CB, text_source_step},
    {I(RADIO_1), UF_STYLER_VALUE_CHANGED_CB, text_source_step},
    {I(RADIO_3), UF_STYLER_VALUE_CHANGED_CB, rotation_type_step},
    {I(STR_0), UF_STYLER_ACTIVATE_CB, redraw_step},
    {I(REAL_1), UF_STYLER_ACTIVATE_CB, redraw_step},
    {I(REAL_3), UF_STYLER_ACTIVATE_CB, redraw_step},
    {I(OPTION_13), UF_STYLER_ACTIVATE_CB, redraw_step},
    {I(OPTION_4), UF_STYLER_ACTIVATE_CB, stored_text_step},
    {I(BLO_10), UF_STYLER_ACTIVATE_CB, move_text_step},
    {I(ACTION_5), UF_STYLER_ACTIVATE_CB, new_site_step},
    {I(ACTION_6), UF_STYLER_ACTIVATE_CB, redraw_step},
    {I(TOGGLE_8), UF_STYLER_VALUE_CHANGED_CB, redraw_step},
    {I(TOGGLE_9), UF_STYLER_VALUE_CHANGED_CB, redraw_step},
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
  letter_cam_begin(&s_run.ctx, UF_CALL_SOURCE, IL_CATALOGUE, I(OPTION_25), I(OPTION_26), I(REAL_27));
  char component_prompt[FRAME_TEXT_BUFSIZE] = "", point_prompt[FRAME_TEXT_BUFSIZE] = "";
  if (!restrict_nx_versio() || !read_lang_text("ufusr_06:", component_prompt, IL_CATALOGUE) ||
      !read_lang_text("ufusr_08:", point_prompt, IL_CATALOGUE)) {
    UF_terminate();
    return;
  }
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (!letter_read_libref_names(&s_run.ctx)) {
    UF_terminate();
    return;
  }
  s_run.visible = NULL;
  s_run.visible_count = 0;
  if (!MY_select_screen_view_soli(&s_run.visible, &s_run.visible_count) || s_run.visible_count == 0) {
    if (s_run.visible_count == 0) message("ufusr_05:");
    if (s_run.visible != NULL) UF_free(s_run.visible);
    UF_terminate();
    return;
  }
  insert_text_state_record stored;
  char path[FRAME_PATH_BUFSIZE];
  if (MY_dialog_state_path("insert_lettering_toolpath", 1, path) != NULL &&
      MY_read_dialog_state(path, &stored, sizeof stored) && stored.part_type == 1 &&
      !select_component_solid(&s_run.component, component_prompt, IL_CATALOGUE)) {
    message("ufusr_07:");
    UF_free(s_run.visible);
    UF_terminate();
    return;
  }
  int mode = 14;
  double point[3] = {0, 0, 0};
  if (uc1616(point_prompt, &mode, 0, point) == UF_UI_POINT_GIVEN) {
    s_run.site_set = 1;
    site_on_faces(point, 1);
    letter_dialog_run(&s_run.ctx, INSERT_LETTERING_TOOLPATH_DIALOG, &kSteps);
  }
  letter_cam_free(&s_run.ctx);
  UF_free(s_run.visible);
  s_run.visible = NULL;
  UF_terminate();
}
