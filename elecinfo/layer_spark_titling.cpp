/* Naming electrodes layer by layer: the user gives a base name and a range
   of layers; every layer of the range that holds electrodes gets one name
   (all its electrodes the same), the base name's number counting up from
   layer to layer, with a layer category of each name.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\layer_spark_titling.txt, D:\kx_conf\config.def
   (elec_set_name_remove_para:), D:\kx_conf\temp\layer_spark_titling.dat.
   Writes: D:\kx_conf\temp\layer_spark_titling.dat after an OK that named
   the range. */
#define UF_CALL_SOURCE "layer_spark_titling"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "layer_spark_titling_dlg_kx_items.h"
#include "elec_base_module.h"
#include "elec_name_rules.h"
#include "elec_naming.h"
#include "geomlib.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\layer_spark_titling.txt"

/* The dialog-state record, 40 bytes as stored. */
typedef struct layer_naming_state {
  int first_layer;
  int last_layer;
  int keep_layer_names;
  int count_empty_layers;
  int skip_used_names;
  int check_shapes;
  int layer_add_name;
  int delete_old_layer_note;
  int show_name_text;
  int check_name_chars;
} layer_naming_state;
static_assert(sizeof(layer_naming_state) == 40, "the stored record is 40 bytes");

/* item | record, member | range | fallback | flags. The three toggles the
   dialog always opens with on are set by the constructor. */
static const MY_dlg_field kStateFields[] = {
    MY_INT_FIELD(LAYER_SPARK_TITLING_INT_2, layer_naming_state, first_layer, -100000, 100000, 1, 0),
    MY_INT_FIELD(LAYER_SPARK_TITLING_INT_3, layer_naming_state, last_layer, -100000, 100000, 1, 0),
    MY_TOGGLE_FIELD(LAYER_SPARK_TITLING_TOGGLE_5, layer_naming_state, keep_layer_names, 1, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(LAYER_SPARK_TITLING_TOGGLE_6, layer_naming_state, count_empty_layers, 1, 0),
    MY_TOGGLE_FIELD(LAYER_SPARK_TITLING_TOGGLE_7, layer_naming_state, skip_used_names, 1, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(LAYER_SPARK_TITLING_TOGGLE_8, layer_naming_state, check_shapes, 1, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(LAYER_SPARK_TITLING_TOGGLE_0, layer_naming_state, layer_add_name, 1, 0),
    MY_TOGGLE_FIELD(LAYER_SPARK_TITLING_TOGGLE_12, layer_naming_state, delete_old_layer_note, 1, 0),
    MY_TOGGLE_FIELD(LAYER_SPARK_TITLING_TOGGLE_10, layer_naming_state, show_name_text, 1, 0),
    MY_TOGGLE_FIELD(LAYER_SPARK_TITLING_TOGGLE_11, layer_naming_state, check_name_chars, 1, 0),
};
static layer_naming_state s_state;
static MY_dlg_record s_record = {SOURCE, kStateFields, (int)(sizeof kStateFields / sizeof kStateFields[0]), &s_state,
                                 sizeof s_state, 0};

/* How a layer was named: its electrodes kept their name, got the
   candidate, or there were none. */
enum { LAYER_KEPT_NAME = 0, LAYER_NAMED = 1, LAYER_EMPTY = 2, LAYER_REFUSED = 3 };

/* The electrodes of a layer, in the host's order. */
typedef struct layer_electrodes {
  tag_t *bodies; /* grows by one per electrode; freed by free_layer_electrodes */
  int count;
  char last_name[UF_OBJ_NAME_BUFSIZE]; /* the last one's name that has one */
} layer_electrodes;

static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("layer_spark_titling", 0, path); }

static void show_catalogue(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

/* Gathers the electrodes of the layer; 0 when memory runs out or a name
   or a clamp's marker cannot be read (reported): a body of unknown name is
   neither one whose name the layer keeps nor one free to rename, and a
   clamp taken for an electrode would be named as one. */
static int gather_layer_electrodes(int layer, layer_electrodes *out) {
  memset(out, 0, sizeof *out);
  tag_t object = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) != 0 || object == NULL_TAG) break;
    const int namable = is_namable_electrode(SOURCE, object);
    if (namable < 0) return 0;
    if (namable == 0) continue;
    tag_t *grown = (tag_t *)realloc(out->bodies, sizeof(tag_t) * (size_t)(out->count + 1));
    if (grown == NULL) return 0;
    out->bodies = grown;
    out->bodies[out->count++] = object;
    char name[UF_OBJ_NAME_BUFSIZE];
    const int named = ask_object_name(object, name);
    if (named < 0) return 0;
    if (named > 0) snprintf(out->last_name, sizeof out->last_name, "%s", name);
  }
  return 1;
}

static void free_layer_electrodes(layer_electrodes *electrodes) {
  free(electrodes->bodies);
  memset(electrodes, 0, sizeof *electrodes);
}

/* The three sizes of a body's edge box, rounded to 3 decimals; 0 when the
   box cannot be taken. */
static int body_sizes(tag_t body, double sizes[3]) {
  double min[3], max[3];
  if (!MY_solid_box_edge(body, min, max)) return 0;
  for (int i = 0; i < 3; ++i) sizes[i] = MY_round_to_decimals(max[i] - min[i], 3);
  return 1;
}

/* 1 when on every layer of the range each electrode has the box sizes of
   the one before it (in any order, within 0.02); else 0 after a box. */
static int check_layer_electrode_shapes(int first, int last) {
  char before[FRAME_TEXT_BUFSIZE], after[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("check_elec_shap_01:", before, CATALOGUE)) return 0;
  if (!read_lang_text("check_elec_shap_02:", after, CATALOGUE)) return 0;
  for (int layer = first; layer <= last; ++layer) {
    layer_electrodes electrodes;
    if (!gather_layer_electrodes(layer, &electrodes)) {
      free_layer_electrodes(&electrodes);
      return 0;
    }
    double previous[3] = {0, 0, 0};
    int ok = 1;
    for (int i = 0; i < electrodes.count && ok; ++i) {
      double sizes[3];
      if (!body_sizes(electrodes.bodies[i], sizes)) {
        ok = 0;
        break;
      }
      if (i > 0 && !sizes_match_any_order(previous, sizes, 0.02)) {
        char text[2 * FRAME_TEXT_BUFSIZE + 16];
        snprintf(text, sizeof text, "%s %d %s", before, layer, after);
        MY_show_message(text);
        ok = 0;
      }
      memcpy(previous, sizes, sizeof previous);
    }
    free_layer_electrodes(&electrodes);
    if (!ok) return 0;
  }
  return 1;
}

/* 1 when a solid body bears the candidate where it counts as used: with
   keep_names on any layer but this one, else only outside the range (the
   bodies inside it are renamed in this run). */
static int layer_name_in_use(const char *candidate, int layer, int first, int last, int keep_names) {
  tag_t object = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_OBJ_cycle_by_name(candidate, &object)) != 0 || object == NULL_TAG) return 0;
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) continue;
    if (type != UF_solid_type || subtype != UF_solid_body_subtype) continue;
    int found = object_layer(SOURCE, object);
    if (keep_names ? found != layer : (found < first || found > last)) return 1;
  }
}

/* Names the electrodes of one layer; LAYER_EMPTY, LAYER_KEPT_NAME,
   LAYER_NAMED, or LAYER_REFUSED when the host refused a name or its read,
   or memory ran out (reported). */
static int name_layer_electrodes(const char *candidate, int layer, const layer_naming_state *state) {
  layer_electrodes electrodes;
  if (!gather_layer_electrodes(layer, &electrodes)) {
    free_layer_electrodes(&electrodes);
    return LAYER_REFUSED;   /* the whole naming is taken back */
  }
  if (electrodes.count == 0) {
    free_layer_electrodes(&electrodes);
    return LAYER_EMPTY;
  }
  int result = LAYER_NAMED;
  const char *name = candidate;
  if (state->keep_layer_names && electrodes.last_name[0] != '\0') {
    name = electrodes.last_name;
    result = LAYER_KEPT_NAME;
  }
  for (int i = 0; i < electrodes.count; ++i) {
    if (UF_CALL(UF_OBJ_set_name(electrodes.bodies[i], name)) != 0) {
      free_layer_electrodes(&electrodes);
      return LAYER_REFUSED;
    }
    if (result == LAYER_NAMED && state->show_name_text)
      disp_solid_name_temp_text(SOURCE, &electrodes.bodies[i], 1, 2.0);
    remove_elec_body_parms(electrodes.bodies[i], name);
  }
  free_layer_electrodes(&electrodes);
  if (result == LAYER_NAMED && state->layer_add_name) set_elec_layer_category(SOURCE, candidate, layer);
  return result;
}

/* The number the next layer starts from. */
static long long number_after_layer(long long number, int result, int count_empty) {
  if (result == LAYER_NAMED) return number + 1;
  if (result == LAYER_EMPTY && count_empty) return number + 1;
  return number;
}

/* Names every layer of the range from the base name's split; 0 at the
   first refused name. */
static int name_layer_range(const char *head, long long number, int width, const layer_naming_state *state) {
  for (int layer = state->first_layer; layer <= state->last_layer; ++layer) {
    char candidate[ELECINFO_RUN_NAME_BUFSIZE + 32];
    for (;;) {
      format_numbered_name(head, number, width, candidate, sizeof candidate);
      if (!state->skip_used_names ||
          !layer_name_in_use(candidate, layer, state->first_layer, state->last_layer, state->keep_layer_names))
        break;
      ++number;
    }
    int result = name_layer_electrodes(candidate, layer, state);
    if (result == LAYER_REFUSED) return 0;
    number = number_after_layer(number, result, state->count_empty_layers);
  }
  return 1;
}

/* The input checks of OK; 1 when the base name and range may be used. */
static int layer_input_acceptable(int dialog_id, char *base, size_t base_size) {
  char unused[FRAME_TEXT_BUFSIZE];
  for (int i = 1; i <= 4; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ok_cb_%02d:", i);
    if (!read_lang_text(key, unused, CATALOGUE)) return -1;
  }
  int check_chars = MY_dlg_ask_int(SOURCE, dialog_id, LAYER_SPARK_TITLING_TOGGLE_11);
  MY_dlg_ask_text(SOURCE, dialog_id, LAYER_SPARK_TITLING_STR_0, base, base_size);
  if (name_has_blank(base)) return show_catalogue("ok_cb_05:"), 0;
  if (check_chars && !name_chars_allowed(base)) return show_catalogue("ok_cb_07:"), 0;
  if (strlen(base) > ELECINFO_NAME_MAX) {
    char text[FRAME_TEXT_BUFSIZE];
    snprintf(text, sizeof text,
             "此版本的UG的限制名称的长度为 %d 个字符, 现已超过了这个字符数, 请修改名称字符长度!",
             ELECINFO_NAME_MAX);
    MY_show_message(text);
    return 0;
  }
  int first = MY_dlg_ask_int(SOURCE, dialog_id, LAYER_SPARK_TITLING_INT_2);
  int last = MY_dlg_ask_int(SOURCE, dialog_id, LAYER_SPARK_TITLING_INT_3);
  if (first < 1 || first > ELECINFO_MAX_LAYER) return show_catalogue("ok_cb_02:"), 0;
  if (last < 1 || last > ELECINFO_MAX_LAYER) return show_catalogue("ok_cb_03:"), 0;
  if (first > last) return show_catalogue("ok_cb_04:"), 0;
  return 1;
}

/* The OK step; the dialog's answer. */
static int name_layers_step(int dialog_id) {
  char base[ELECINFO_RUN_NAME_BUFSIZE];
  int acceptable = layer_input_acceptable(dialog_id, base, sizeof base);
  if (acceptable < 0) return UF_UI_CB_EXIT_DIALOG;
  if (acceptable == 0) return UF_UI_CB_CONTINUE_DIALOG;
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return UF_UI_CB_EXIT_DIALOG;
  layer_naming_state state = s_state;
  char head[ELECINFO_RUN_NAME_BUFSIZE];
  int number = 0, width = 0;
  divide_elec_name(base, head, sizeof head, &number, &width);
  /* The width is known before anything changes: a refused width leaves the
     old categories in place. */
  if (width > ELECINFO_MAX_NUMBER_WIDTH) {
    show_catalogue("ok_cb_06:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (state.check_shapes && !check_layer_electrode_shapes(state.first_layer, state.last_layer))
    return UF_UI_CB_EXIT_DIALOG;
  /* A refused name (reported) takes the whole naming back: no layer is left
     with electrodes of two names, or one without its name. */
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 || mark == 0) return UF_UI_CB_EXIT_DIALOG;
  if (state.delete_old_layer_note) delete_layer_categories_in_range(SOURCE, state.first_layer, state.last_layer);
  if (!name_layer_range(head, number == 0 ? 1 : number, width, &state)) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return UF_UI_CB_EXIT_DIALOG;
  }
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dlg_record_write_file(path, &s_record, "写默认值错误!");
  return UF_UI_CB_EXIT_DIALOG;
}

/* ---- dialog steps ---- */

static int load_layer_naming_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_record_forget(&s_record);
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  if (!MY_dlg_record_read_file(path, &s_record)) {
    int *fields = (int *)&s_state;
    for (int i = 0; i < 10; ++i) fields[i] = 1;
  }
  char short_name[FRAME_PATH_BUFSIZE], base[FRAME_PATH_BUFSIZE + 2] = "";
  MY_ask_display_part_short_name(short_name);
  if (strlen(short_name) < 25) snprintf(base, sizeof base, "%s-1", short_name);
  MY_dlg_set_text(SOURCE, dialog_id, LAYER_SPARK_TITLING_STR_0, base);
  MY_dlg_record_to_dialog(dialog_id, &s_record);
  MY_dlg_set_int(SOURCE, dialog_id, LAYER_SPARK_TITLING_TOGGLE_5, 1);
  MY_dlg_set_int(SOURCE, dialog_id, LAYER_SPARK_TITLING_TOGGLE_7, 1);
  MY_dlg_set_int(SOURCE, dialog_id, LAYER_SPARK_TITLING_TOGGLE_8, 1);
  UF_UI_set_prompt("输入基本名称和图层范围, 按确定逐层命名电极");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int name_layers_ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return name_layers_step(dialog_id);
}

/* The runner does not hold the record: OK reads it only after its checks,
   and writes it only after the naming went through. */
static void run_layer_naming_dialog(void) {
  MY_dialog dialog;
  elecinfo_dialog_init(&dialog, SOURCE, LAYER_SPARK_TITLING_DIALOG);
  dialog.open = load_layer_naming_dialog;
  dialog.ok = name_layers_ok_step;
  dialog.back = elecinfo_close_step;
  dialog.cancel = elecinfo_close_step;
  dialog.flags = MY_DIALOG_NO_APPLY;
  MY_dialog_run(&dialog);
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
  char no_part[FRAME_TEXT_BUFSIZE];
  if (read_lang_text("ufusr_01:", no_part, CATALOGUE)) {
    if (UF_PART_ask_display_part() == NULL_TAG) {
      MY_show_message(no_part);
    } else if (restrict_nx_versio()) {
      UF_UNDO_mark_id_t mark = 0;
      UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "layer_spark_titling", &mark));
      run_layer_naming_dialog();
    }
  }
  UF_CALL(UF_terminate());
}
