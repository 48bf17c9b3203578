/* Side and top engraving of the electrode number.
   The side module cuts "name[/counts][/gaps]" 0.1 mm deep into the widest
   side face next to the base top face; the top module cuts up to three lines
   into the base top face itself. Both mark the engraved face (string
   attribute ELEC_SIDE_KZ_FACE or ELEC_TOP_KZ_FACE = "1") so that later
   commands find the engraving. Texts and configuration values are read on
   first use in a run and kept in the run's record until the next entry.
   Reads: lang\sinker_flank_engrave.txt, config.def, temp\kx_part.prt and
   the state files temp\sinker_flank_engrave.dat / sinker_crown_engrave.dat. */
#include "engrave_module.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "double_line_letters.h"
#include "elecrecord.h"
#include "engrave_layout.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define ENGRAVE_CATALOGUE "D:\\kx_conf\\lang\\sinker_flank_engrave.txt"
#define ENGRAVE_CONFIG "D:\\kx_conf\\config.def"
#define ENGRAVE_DEPTH 0.1
#define ENGRAVE_WIDTH_RATIO 0.8

/* Texts and values read on first use in a run, one set per module. */
typedef struct engrave_cache {
  int entry_read;
  char entry[4][FRAME_TEXT_BUFSIZE];
  int analysis_read;
  char analysis[11][FRAME_TEXT_BUFSIZE];
  int prefixes_read;
  char prefix[3][FRAME_TEXT_BUFSIZE];
  int font_read;
  double font;
  int defaults_read;
  int counts[3];
  double gaps[3];
  tag_t *list;
  int count;
  const engrave_edition *edition;
} engrave_cache;

/* The one record of an engraving run: each module's texts, values, list
   and calling edition, and the open dialog's settings. Every entry resets
   it, so nothing read or set in one run reaches the next. */
typedef struct engrave_run_record {
  engrave_cache kinds[2];
  engrave_dialog_state dialog;
} engrave_run_record;

static engrave_run_record s_engrave_run;

static engrave_cache *cache_of(int kind) { return &s_engrave_run.kinds[kind == ENGRAVE_TOP ? 1 : 0]; }

void engrave_reset_run(int kind, const engrave_edition *edition) {
  memset(&s_engrave_run, 0, sizeof s_engrave_run);
  cache_of(kind)->edition = edition;
}

engrave_dialog_state *engrave_run_dialog_state(void) { return &s_engrave_run.dialog; }

/* The module itself: every difference off. */
static const engrave_edition k_module_edition = {0, 0, 0, 0, 0, NULL, 0, NULL};

static const engrave_edition *edition_of(int kind) {
  const engrave_edition *e = cache_of(kind)->edition;
  return e ? e : &k_module_edition;
}

const char *engrave_call_source(int kind) {
  return kind == ENGRAVE_TOP ? "sinker_crown_engrave_call\\sinker_crown_engrave_call"
                             : "sinker_flank_engrave_call\\sinker_flank_engrave_call";
}

const char *engrave_state_path(int kind) {
  return kind == ENGRAVE_TOP ? "D:\\kx_conf\\temp\\sinker_crown_engrave.dat"
                             : "D:\\kx_conf\\temp\\sinker_flank_engrave.dat";
}

/* Reads "<stem>NN:" for NN = 1..n; 0 at the first one missing. */
static int read_numbered_texts(const char *stem, int n, char texts[][FRAME_TEXT_BUFSIZE]) {
  for (int i = 0; i < n; i++) {
    char key[64];
    snprintf(key, sizeof key, "%s%02d:", stem, i + 1);
    if (!read_lang_text(key, texts[i], ENGRAVE_CATALOGUE)) return 0;
  }
  return 1;
}

int engrave_read_entry_texts(int kind) {
  engrave_cache *c = cache_of(kind);
  if (!c->entry_read) c->entry_read = read_numbered_texts("ufusr_", 4, c->entry);
  return c->entry_read;
}

const char *engrave_entry_text(int kind, int number) {
  engrave_cache *c = cache_of(kind);
  return (number >= 1 && number <= 4 && c->entry_read) ? c->entry[number - 1] : "";
}

/* A catalogue text of this module shown in a message box (key read now). */
static void show_catalogue(const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  if (read_lang_text(key, text, ENGRAVE_CATALOGUE)) MY_show_message(text);
}

void engrave_set_list(int kind, tag_t *electrodes, int count) {
  engrave_cache *c = cache_of(kind);
  c->list = electrodes;
  c->count = electrodes ? count : 0;
}

static double round3(double v) { return MY_round_to_decimals(v, 3); }

/* Which whole side of the electrode box the rounded face box covers:
   0..5 for maximum Z, minimum Z, minimum Y, maximum Y, maximum X, minimum X;
   -1 for none. */
static int whole_side_of_box(const double f[6], const double e[6]) {
  /* side: axis held constant, at the maximum (1) or minimum (0) */
  static const int axis[6] = {2, 2, 1, 1, 0, 0};
  static const int at_max[6] = {1, 0, 0, 1, 1, 0};
  for (int s = 0; s < 6; s++) {
    int ok = 1;
    for (int k = 0; k < 3 && ok; k++) {
      if (k == axis[s]) {
        double v = at_max[s] ? e[3 + k] : e[k];
        ok = f[k] == v && f[3 + k] == v;
      } else {
        ok = f[k] == e[k] && f[3 + k] == e[3 + k];
      }
    }
    if (ok) return s;
  }
  return -1;
}

static const int side_direction_code[6] = {1, -1, 2, -2, 3, -3};

/* The base top face: the one planar face covering a whole side of the
   electrode box. 1 found, 0 none (silent), -1 two or more (message shown). */
/* The face's box by the box mode (1 host box, 2 exact, else isoclines). */
static int face_box_by_mode(tag_t face, int box_mode, double mn[3], double mx[3]) {
  if (box_mode == 2) return MY_face_box_dist_method(face, mn, mx) || MY_face_box_iso(face, mn, mx);
  return MY_face_box(face, mn, mx);
}

static int find_base_top_face(int kind, tag_t electrode, const double ebox[6], int box_mode, tag_t *face,
                              int *code) {
  uf_list_p_t faces = NULL;
  if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_body_faces(electrode, &faces)) != 0) return 0;
  int n = 0, found = 0;
  // a face the host cannot read is reported: the analysis then does not
  // take the one it read for the only top face by a face it missed
  UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_count(faces, &n));
  for (int i = 0; i < n; i++) {
    tag_t f = NULL_TAG;
    int type = 0;
    if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_item(faces, i, &f)) != 0) continue;
    if (UF_MODL_ask_face_type(f, &type) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    double mn[3], mx[3];
    if (!face_box_by_mode(f, box_mode, mn, mx)) continue;
    double fb[6] = {round3(mn[0]), round3(mn[1]), round3(mn[2]), round3(mx[0]), round3(mx[1]), round3(mx[2])};
    int side = whole_side_of_box(fb, ebox);
    if (side < 0) continue;
    if (++found == 2) {
      UF_MODL_delete_list(&faces);
      UF_DISP_set_highlight(electrode, 1);
      if (!edition_of(kind)->quiet_analysis) MY_show_message(cache_of(kind)->analysis[3]);
      return -1;
    }
    *face = f;
    *code = side_direction_code[side];
  }
  UF_MODL_delete_list(&faces);
  return found == 1;
}

/* Whether the face meets the base top face along the top face's outer loop:
   a side of the base, not the wall of a letter engraved into the top. */
static int across_outer_loop(int kind, tag_t top, tag_t face) {
  uf_loop_p_t loops = NULL;
  if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_face_loops(top, &loops)) != 0) return 0;
  int count = 0, across = 0;
  UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_loop_list_count(loops, &count));
  for (int l = 0; l < count && !across; l++) {
    int type = 0;
    uf_list_p_t edges = NULL;
    if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_loop_list_item(loops, l, &type, &edges)) != 0 || type != UF_MODL_LOOP_PERIPHERAL) continue;
    uf_list_p_t shared = NULL;
    if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_shared_edges(top, face, &shared)) != 0) break;
    int n_shared = 0, n_loop = 0;
    UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_count(shared, &n_shared));
    UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_count(edges, &n_loop));
    for (int i = 0; i < n_shared && !across; i++) {
      tag_t e = NULL_TAG;
      if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_item(shared, i, &e)) != 0) continue;
      for (int k = 0; k < n_loop && !across; k++) {
        tag_t le = NULL_TAG;
        if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_item(edges, k, &le)) != 0) continue;
        across = le == e;
      }
    }
    UF_MODL_delete_list(&shared);
  }
  UF_MODL_delete_loop_list(&loops);
  return across;
}

/* The side face for the text among the faces next to the base top face,
   across its outer loop (a top engraving's letters are next to it too). */
static int choose_engrave_side_face(int kind, engrave_target *t) {
  uf_list_p_t adj = NULL;
  if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_adjac_faces(t->base_top_face, &adj)) != 0) return 0;
  tag_t face_of[5] = {0, 0, 0, 0, 0};
  double box_of[5][6];
  int present[5] = {0, 0, 0, 0, 0};
  double extent[5] = {0, 0, 0, 0, 0};
  int n = 0;
  UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_count(adj, &n));
  for (int i = 0; i < n; i++) {
    tag_t f = NULL_TAG;
    if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_item(adj, i, &f)) != 0) continue;
    if (!across_outer_loop(kind, t->base_top_face, f)) continue;
    int type = 0, norm_dir = 1;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_face_data(f, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0)
      continue;
    /* a plane's outward normal: the text faces out of the electrode */
    double d[3] = {round3(dir[0]), round3(dir[1]), round3(dir[2])};
    int cls = side_face_class(t->direction_code, d);
    if (cls == 0) continue;
    face_of[cls] = f; /* the last face of a class counts */
    memcpy(box_of[cls], box, sizeof box);
    present[cls] = 1;
    int axis = side_class_extent_axis(t->direction_code, cls);
    extent[cls] = box[3 + axis] - box[axis];
  }
  UF_MODL_delete_list(&adj);
  int winner = choose_side_class(t->direction_code, present, extent);
  if (winner < 1 || winner > 4) {
    MY_show_message("Elec text dir err!");
    return 0;
  }
  t->engrave_face = face_of[winner];
  t->side_number = winner;
  memcpy(t->face_box, box_of[winner], sizeof t->face_box);
  return 1;
}

int analy_elec_text_dat(int kind, tag_t electrode, engrave_target *t) {
  return analy_elec_text_dat_mode(kind, electrode, t, 1);
}

int analy_elec_text_dat_mode(int kind, tag_t electrode, engrave_target *t, int box_mode) {
  engrave_cache *c = cache_of(kind);
  if (!c->analysis_read) c->analysis_read = read_numbered_texts("analy_elec_text_dat_", 11, c->analysis);
  if (!c->analysis_read) return 0;
  int type = 0, subtype = 0, body_type = 0;
  if (UF_OBJ_ask_type_and_subtype(electrode, &type, &subtype) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype) {
    MY_show_message(c->analysis[0]);
    return 0;
  }
  if (UF_MODL_ask_body_type(electrode, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) {
    MY_show_message(c->analysis[1]);
    return 0;
  }
  memset(t, 0, sizeof *t);
  t->electrode = electrode;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // the name is the engraved text: one that cannot be read (reported) is
  // not "no name", and nothing is engraved
  const int named = MY_read_object_name_at(engrave_call_source(kind), __LINE__, electrode, name);
  if (named < 0) return 0;
  if (named == 0) {
    UF_DISP_set_highlight(electrode, 1);
    MY_show_message(c->analysis[2]);
    return edition_of(kind)->quiet_analysis ? 0 : 1;
  }
  snprintf(t->name, sizeof t->name, "%s", name);
  double mn[3], mx[3];
  int boxed = box_mode == 2 ? (MY_solid_box_dist_method(electrode, mn, mx) || MY_solid_box_iso(electrode, mn, mx))
                            : MY_solid_box_edge(electrode, mn, mx);
  if (!boxed) return 0;
  for (int k = 0; k < 3; k++) {
    t->elec_box[k] = round3(mn[k]);
    t->elec_box[3 + k] = round3(mx[k]);
  }
  tag_t base = NULL_TAG;
  int code = 0;
  if (find_base_top_face(kind, electrode, t->elec_box, box_mode, &base, &code) != 1) return 0;
  t->base_top_face = base;
  t->direction_code = code;
  if (kind == ENGRAVE_SIDE) return choose_engrave_side_face(kind, t);

  t->engrave_face = base;
  if (!MY_face_box(base, mn, mx)) return 0;
  for (int k = 0; k < 3; k++) {
    t->face_box[k] = mn[k];
    t->face_box[3 + k] = mx[k];
  }
  t->long_axis = top_long_axis_flag(code, mn, mx);
  return 1;
}

int mark_elec_kz_face(int kind, tag_t electrode, tag_t face) {
  const char *title = kind == ENGRAVE_TOP ? "ELEC_TOP_KZ_FACE" : "ELEC_SIDE_KZ_FACE";
  if (face == NULL_TAG) return 1;
  int whole = 1;
  uf_list_p_t faces = NULL;
  if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_body_faces(electrode, &faces)) == 0) {
    int n = 0;
    // an old marker left on a face not read would make two engraving faces:
    // the failure is reported, so the run does not pass for done
    UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_count(faces, &n));
    for (int i = 0; i < n; i++) {
      tag_t f = NULL_TAG;
      if (UF_CALL_AS(engrave_call_source(kind), UF_MODL_ask_list_item(faces, i, &f)) != 0) continue;
      whole &= delete_obj_string_att(f, title);
    }
    UF_MODL_delete_list(&faces);
  }
  return set_obj_string_att(face, title, "1") && whole;
}

int read_default_gap_count(int kind, tag_t electrode, int counts[3], double gaps[3]) {
  engrave_cache *c = cache_of(kind);
  if (!c->defaults_read) {
    static const char *const count_keys[3] = {"elec_rough_number:", "elec_middle_number:", "elec_finish_number:"};
    static const char *const gap_keys[3] = {"elec_rough_space:", "elec_middle_space:", "elec_finish_space:"};
    for (int i = 0; i < 3; i++) {
      if (!MY_read_config_int_in(count_keys[i], &c->counts[i], ENGRAVE_CONFIG, 0, SPARK_COUNT_LIMIT, 0)) return 0;
      if (!MY_read_config_value_in(gap_keys[i], &c->gaps[i], ENGRAVE_CONFIG, -SPARK_LENGTH_LIMIT, SPARK_LENGTH_LIMIT,
                                   0.0))
        return 0;
    }
    c->defaults_read = 1;
  }
  spark_attr_record rec;
  memset(&rec, 0, sizeof rec);
  /* Letters cut from a gap or count that could not be read would be wrong
     for good. */
  if (!MY_read_elec_attr_record(electrode, &rec)) return 0;
  if (rec.have_rough_number) {
    counts[0] = rec.rough_number;
    counts[1] = rec.middle_number;
    counts[2] = rec.finish_number;
    gaps[0] = rec.have_rough_space ? rec.rough_space : 0.0;
    gaps[1] = rec.have_middle_space ? rec.middle_space : 0.0;
    gaps[2] = rec.have_finish_space ? rec.finish_space : 0.0;
  } else if (rec.have_t_rough_number) {
    for (int i = 0; i < 3; i++) {
      counts[i] = 0;
      gaps[i] = 0.0;
    }
  } else {
    for (int i = 0; i < 3; i++) {
      counts[i] = c->counts[i];
      gaps[i] = c->gaps[i];
    }
  }
  return 1;
}

int engrave_cut_line(int kind, tag_t electrode, const char *text, const letter_pose *pose, int use_font,
                     double height, const double origin[3]) {
  if (text[0] == '\0') return 1;
  int work_layer = 1;
  if (UF_CALL_AS(engrave_call_source(kind), UF_LAYER_ask_work_layer(&work_layer)) != 0) return 0;
  UF_OBJ_disp_props_t props;
  if (UF_CALL_AS(engrave_call_source(kind), UF_OBJ_ask_display_properties(electrode, &props)) == 0 && props.layer != work_layer)
    UF_CALL_AS(engrave_call_source(kind), UF_LAYER_set_status(props.layer, UF_LAYER_WORK_LAYER));
  tag_t *solids = NULL;
  int count = 0, ok;
  if (use_font)
    ok = MY_create_font_word_solids(text, pose->plane_code, height, ENGRAVE_WIDTH_RATIO, origin, pose->angle, NULL,
                                    1, 1, ENGRAVE_DEPTH, &solids, &count);
  else
    ok = create_double_line_letters(text, pose, height, ENGRAVE_WIDTH_RATIO, origin, NULL, 1, 1, ENGRAVE_DEPTH,
                                    &solids, &count);
  /* every letter is cut or deleted: none is left lying loose in the part */
  for (int i = 0; i < count; i++) {
    if (solids[i] == NULL_TAG) continue;
    if (ok && UF_CALL_AS(engrave_call_source(kind), UF_MODL_subtract_bodies(electrode, solids[i])) == 0) continue;
    ok = 0;
    UF_OBJ_delete_object(solids[i]);
  }
  UF_free(solids);
  int now = 0;
  UF_CALL_AS(engrave_call_source(kind), UF_LAYER_ask_work_layer(&now));
  if (now != work_layer) UF_CALL_AS(engrave_call_source(kind), UF_LAYER_set_status(work_layer, UF_LAYER_WORK_LAYER));
  return ok;
}

/* One line in the plane code at the angle, with the kind's letters. */
static int cut_text_line(int kind, tag_t electrode, const char *text, int plane_code, double height,
                         const double origin[3], double angle) {
  letter_pose pose;
  memset(&pose, 0, sizeof pose);
  pose.plane_code = plane_code;
  pose.angle = angle;
  pose.bridge_fallback = edition_of(kind)->bridge_fallback;
  return engrave_cut_line(kind, electrode, text, &pose, cache_of(kind)->font != 0.0, height, origin);
}

int engrave_font_choice(int kind, double *font) {
  engrave_cache *c = cache_of(kind);
  if (!c->font_read) {
    if (!read_config_value("elec_solid_kz_font:", &c->font, ENGRAVE_CONFIG)) return 0;
    c->font_read = 1;
  }
  *font = c->font;
  return 1;
}

int engrave_count_prefixes(int kind, const char *prefix[3]) {
  static const char *const fixed[3] = {"R", "M", "F"};
  engrave_cache *c = cache_of(kind);
  if (!c->prefixes_read) c->prefixes_read = read_numbered_texts("elec_k_", 3, c->prefix);
  if (!c->prefixes_read) return 0;
  for (int i = 0; i < 3; i++) prefix[i] = edition_of(kind)->fixed_letters ? fixed[i] : c->prefix[i];
  return 1;
}

static void centre_of_box(const double box[6], double centre[3]) {
  for (int k = 0; k < 3; k++) centre[k] = (box[k] + box[3 + k]) / 2.0;
}

int elec_k(int kind, const engrave_target *t, double max_work_height, int add_count, int add_space) {
  double font = 0;
  if (!engrave_font_choice(kind, &font)) return 0;
  engrave_values v;
  memset(&v, 0, sizeof v);
  char gap_text[3][40] = {"", "", ""};
  static const char *const none = "";
  for (int i = 0; i < 3; i++) {
    v.gap_text[i] = gap_text[i];
    v.prefix[i] = none;
  }
  if (add_count || add_space) {
    double gaps[3];
    if (!read_default_gap_count(kind, t->electrode, v.count, gaps)) return 0;
    if (!engrave_count_prefixes(kind, v.prefix)) return 0;
    for (int i = 0; i < 3; i++) MY_format_decimals_trim(gaps[i], 3, gap_text[i]);
  }
  double centre[3];
  centre_of_box(t->face_box, centre);
  if (kind == ENGRAVE_SIDE) {
    char text[SPARK_ENGRAVE_LINE_SIZE];
    int parts = 0;
    if (!build_side_text(t->name, &v, add_count, add_space, text, sizeof text, &parts)) {
      show_catalogue("elec_k_04:");
      return 0;
    }
    int along_axis = 0, across_axis = 0;
    side_text_axes(t->direction_code, t->side_number, &along_axis, &across_axis);
    double along = t->face_box[3 + along_axis] - t->face_box[along_axis];
    double across = t->face_box[3 + across_axis] - t->face_box[across_axis];
    double height = limit_side_height(along, across, strlen(text), parts, max_work_height);
    int plane_code = 0;
    double angle = 0;
    if (height <= 0.0 || !side_text_placement(t->direction_code, t->side_number, &plane_code, &angle)) {
      show_catalogue("elec_k_05:");
      return 0;
    }
    return cut_text_line(kind, t->electrode, text, plane_code, height, centre, angle);
  }

  char lines[3][SPARK_ENGRAVE_LINE_SIZE];
  int n = build_top_lines(t->name, &v, add_count, add_space, lines);
  if (n == 0) {
    show_catalogue("elec_k_04:");
    return 0;
  }
  size_t longest = 0;
  for (int i = 0; i < n; i++)
    if (strlen(lines[i]) > longest) longest = strlen(lines[i]);
  int along_axis = 0, across_axis = 0;
  top_text_axes(t->direction_code, t->long_axis, &along_axis, &across_axis);
  double along = t->face_box[3 + along_axis] - t->face_box[along_axis];
  double across = t->face_box[3 + across_axis] - t->face_box[across_axis];
  double height = limit_top_height(along, across, longest, n, max_work_height);
  int plane_code = 0;
  double angle = 0, origins[3][3];
  if (height <= 0.0 ||
      !place_top_lines(t->direction_code, t->long_axis, centre, height, n, &plane_code, &angle, origins)) {
    show_catalogue("elec_k_05:");
    return 0;
  }
  for (int i = 0; i < n; i++)
    if (!cut_text_line(kind, t->electrode, lines[i], plane_code, height, origins[i], angle)) return 0;
  return 1;
}

/* The listing line of an electrode for which no engraving face was found. */
static void report_unplaced_electrode(tag_t electrode) {
  char name[UF_OBJ_NAME_BUFSIZE] = "", line[FRAME_TEXT_BUFSIZE];
  UF_OBJ_disp_props_t props;
  int layer = UF_OBJ_ask_display_properties(electrode, &props) == 0 ? props.layer : 0;
  MY_read_object_name(electrode, name);   // a failed read is reported
  snprintf(line, sizeof line, "\n第 %d 层中的电极(%s)找不到刻字位置!", layer, name);
  MY_write_listing_window(line);
}

int engrave_run(int kind, const engrave_settings *s) {
  engrave_cache *c = cache_of(kind);
  tag_t template_part = UF_PART_ask_part_tag(GLYPH_TEMPLATE_PART);
  if (template_part == NULL_TAG) {
    tag_t display = UF_PART_ask_display_part(), work = UF_ASSEM_ask_work_part();
    UF_PART_load_status_t status;
    memset(&status, 0, sizeof status);
    int rc = UF_PART_open_quiet(GLYPH_TEMPLATE_PART, &template_part, &status);
    UF_PART_free_load_status(&status);
    if (display != NULL_TAG) UF_CALL_AS(engrave_call_source(kind), UF_PART_set_display_part(display));
    if (work != NULL_TAG) UF_CALL_AS(engrave_call_source(kind), UF_ASSEM_set_work_part(work));
    if (rc != 0) template_part = NULL_TAG;
  }
  if (template_part == NULL_TAG) {
    MY_show_message("open text_file err");
    return 0;
  }
  const engrave_edition *ed = edition_of(kind);
  /* A step that failed (reported) takes the whole run back: letters cut on
     the electrodes before it would stand as if the run were done. Without
     the mark nothing could be taken back, so nothing is cut. */
  UF_UNDO_mark_id_t before_run = 0;
  int failed = UF_CALL_AS(engrave_call_source(kind), UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &before_run)) != 0;
  for (int i = 0; i < c->count && !failed; i++) {
    tag_t electrode = c->list[i];
    const int failures_before = MY_reported_call_failures();
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    /* Set before the edition's own path and the analysis, whose matrices
       belong to the letters too: a path that fails leaves no half text. */
    UF_UNDO_mark_id_t before_letters = 0;
    UF_CALL_AS(engrave_call_source(kind), UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &before_letters));
    if (ed->own_path) {
      if (MY_read_object_name_at(engrave_call_source(kind), __LINE__, electrode, name) <= 0) continue;
      if (ed->own_path(electrode, s)) {
        if (ed->own_path_finishes && ed->finish) ed->finish(electrode, name);
        continue;
      }
      if (before_letters != 0) UF_CALL_AS(engrave_call_source(kind), UF_UNDO_undo_to_mark(before_letters, NULL));
      /* an own path cut short by a failed call (a face it could not
         measure, a cut refused) is no electrode without its own place: the
         module's path would letter another face */
      failed = MY_reported_call_failures() != failures_before;
      if (failed) break;
    }
    engrave_target t;
    int placed = analy_elec_text_dat_mode(kind, electrode, &t, 1);
    failed = MY_reported_call_failures() != failures_before;
    if (!placed && !failed && ed->exact_box_retry) placed = analy_elec_text_dat_mode(kind, electrode, &t, 2);
    failed = MY_reported_call_failures() != failures_before;
    if (failed) break;
    if (!placed) {
      if (!ed->report_unplaced) break;
      report_unplaced_electrode(electrode);
      continue;
    }
    if (t.name[0] == '\0') continue;
    /* islands inside letters such as "0" split off the engraved face and
       inherit its marker; the face itself keeps its tag and stays the one */
    if (!mark_elec_kz_face(kind, t.electrode, t.engrave_face) ||
        !elec_k(kind, &t, s->max_work_height, s->add_elec_count, s->add_elec_space) ||
        !mark_elec_kz_face(kind, t.electrode, t.engrave_face)) {
      /* The failure is reported; the run goes back to before its letters:
         no half text, and no marker for letters it does not carry. */
      failed = 1;
      break;
    }
    if (ed->finish) ed->finish(electrode, t.name);
  }
  if (failed) {
    if (before_run != 0) UF_CALL_AS(engrave_call_source(kind), UF_UNDO_undo_to_mark(before_run, NULL));
    MY_show_message("电极没有全部刻字, 所选电极保持原样, 请查看信息窗口!");
  }
  UF_CALL_AS(engrave_call_source(kind), UF_PART_close(template_part, 0, 1));
  return !failed;
}

int engrave_with_stored_settings(int kind) {
  engrave_settings s;
  engrave_settings_read_file(engrave_state_path(kind), &s);
  return engrave_run(kind, &s);
}

void engrave_sort_by_layer(int kind, tag_t *e, int n) {
  /* insertion sort keeps equal layers and unreadable bodies in their order */
  int *layer = (int *)malloc(sizeof(int) * (size_t)(n > 0 ? n : 1));
  if (layer == NULL) return;
  for (int i = 0; i < n; i++) {
    UF_OBJ_disp_props_t p;
    layer[i] = UF_CALL_AS(engrave_call_source(kind), UF_OBJ_ask_display_properties(e[i], &p)) == 0 ? p.layer : -1;
  }
  for (int i = 1; i < n; i++) {
    if (layer[i] < 0) continue;
    tag_t t = e[i];
    int l = layer[i], j = i - 1;
    while (j >= 0 && layer[j] > l) {
      e[j + 1] = e[j];
      layer[j + 1] = layer[j];
      j--;
    }
    e[j + 1] = t;
    layer[j + 1] = l;
  }
  free(layer);
}

/* The name check of the module entries: 1 when every electrode has a name;
   otherwise the first without is highlighted and the message shown. */
static int every_electrode_named(int kind, tag_t *e, int n) {
  for (int i = 0; i < n; i++) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int named = MY_read_object_name_at(engrave_call_source(kind), __LINE__, e[i], name);
    if (named < 0) return 0;   // reported: not an electrode without a name
    if (named == 0) {
      UF_DISP_set_highlight(e[i], 1);
      MY_show_message(engrave_entry_text(kind, 3));
      return 0;
    }
  }
  return 1;
}

static void engrave_module_pass(int kind, tag_t *electrodes, int count, int show_dialog) {
  if (!engrave_read_entry_texts(kind)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL_AS(engrave_call_source(kind), UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(engrave_entry_text(kind, 1));
    return;
  }
  engrave_set_list(kind, electrodes, count);
  if (!every_electrode_named(kind, electrodes, count)) return;
  if (show_dialog) {
    int response = engrave_open_dialog(kind);
    if (kind == ENGRAVE_TOP && response == UF_UI_DIALOG_CANCEL) MY_show_message(engrave_entry_text(kind, 4));
  } else {
    engrave_with_stored_settings(kind);
  }
}

/* The module entry: the run's record made empty before and after the pass
   (the electrode array stays the caller's). */
static void run_engrave_module(int kind, tag_t *electrodes, int count, int show_dialog) {
  engrave_reset_run(kind, NULL);
  engrave_module_pass(kind, electrodes, count, show_dialog);
  engrave_reset_run(kind, NULL);
}

void run_side_engrave_module(tag_t *electrodes, int count, int show_dialog) {
  run_engrave_module(ENGRAVE_SIDE, electrodes, count, show_dialog);
}

void run_top_engrave_module(tag_t *electrodes, int count, int show_dialog) {
  run_engrave_module(ENGRAVE_TOP, electrodes, count, show_dialog);
}
