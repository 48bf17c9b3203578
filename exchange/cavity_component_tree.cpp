/* Turns a work part that holds a mould insert and its electrodes as loose
   bodies, sorted by layer, into an assembly: a top part, below it an insert
   component made from the bodies of the insert layers (or the one already
   there), and below that one component per electrode layer, each electrode
   part named after the electrode body. Every new part file goes into the
   folder of the top part. The work is done by the dialog's Apply button.

   Objects go into a component's part only when that part file is written;
   the originals are deleted (when asked) only after their file was written,
   a part file that could not be written gets no component, and a component
   already in the assembly is not added a second time.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\cavity_component_tree.txt,
   D:\kx_conf\temp\cavity_component_tree.dat (written by Apply). Writes the
   insert and electrode part files. */
#define UF_CALL_SOURCE "cavity_component_tree"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cavity_component_tree_dlg_kx_items.h"
#include "exchange.h"
#include "kx_win.h"
#include "my_func.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_assem.h"
#include "uf_cfi.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\cavity_component_tree.txt"
#define CREDIT "( Kelto software, kelto@kelto.cn )"
#define PATH_TOO_LONG_TEXT "部件路径太长, 最多 256 个字符!"

enum { INSERT_LAYERS_MAX = 50 };

/* ---- the dialog-state record, 1032 bytes as stored ---- */

typedef struct assembly_dialog_state {
  char assem_top_part_name[500]; /* STR_0 */
  char insert_name[256];         /* STR_1 */
  char mr_layer[256];            /* STR_6 */
  int first_elec_layer;          /* INT_2 */
  int last_elec_layer;           /* INT_3 */
  int reverse_order;             /* TOGGLE_9 */
  int remove_originals;          /* TOGGLE_10 */
  int spare_toggle;              /* TOGGLE_11: shown and kept, no effect */
} assembly_dialog_state;
static_assert(sizeof(assembly_dialog_state) == 1032, "the stored record is 1032 bytes");
static_assert(offsetof(assembly_dialog_state, mr_layer) == 756, "offset of STR_6");
static_assert(offsetof(assembly_dialog_state, first_elec_layer) == 1012, "offset of INT_2");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kStateFields[] = {
    MY_TEXT_FIELD(CAVITY_COMPONENT_TREE_STR_0, assembly_dialog_state, assem_top_part_name, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(CAVITY_COMPONENT_TREE_STR_1, assembly_dialog_state, insert_name, 0),
    MY_TEXT_FIELD(CAVITY_COMPONENT_TREE_STR_6, assembly_dialog_state, mr_layer, 0),
    MY_INT_FIELD(CAVITY_COMPONENT_TREE_INT_2, assembly_dialog_state, first_elec_layer, 1, 256, 1, 0),
    MY_INT_FIELD(CAVITY_COMPONENT_TREE_INT_3, assembly_dialog_state, last_elec_layer, 1, 256, 1, 0),
    MY_TOGGLE_FIELD(CAVITY_COMPONENT_TREE_TOGGLE_9, assembly_dialog_state, reverse_order, 1, 0),
    MY_TOGGLE_FIELD(CAVITY_COMPONENT_TREE_TOGGLE_10, assembly_dialog_state, remove_originals, 0, 0),
    MY_TOGGLE_FIELD(CAVITY_COMPONENT_TREE_TOGGLE_11, assembly_dialog_state, spare_toggle, 0, 0),
};
#define STATE_FIELD_COUNT ((int)(sizeof kStateFields / sizeof kStateFields[0]))

static assembly_dialog_state s_state;
static MY_dlg_record s_record = {SOURCE, kStateFields, STATE_FIELD_COUNT, &s_state, sizeof s_state, 0};

static void default_state(assembly_dialog_state *s) {
  memset(s, 0, sizeof *s);
  snprintf(s->mr_layer, sizeof s->mr_layer, "240");
  s->first_elec_layer = 1;
  s->last_elec_layer = 1;
  s->reverse_order = 1;
}

/* ---- catalogue texts ---- */

/* Keys of the texts, by their index in s_texts (see the T_ names). */
static const char *const kTextKeys[] = {
    "ufusr_01:",
    "ok_cb_01:", "ok_cb_02:", "ok_cb_03:", "ok_cb_04:", "ok_cb_05:", "ok_cb_06:", "ok_cb_07:", "ok_cb_08:",
    "check_mr_have_soli_01:", "check_mr_have_soli_02:",
    "check_elec_layer_have_soli_01:", "check_elec_layer_have_soli_02:",
    "check_elec_nam_01:", "check_elec_nam_02:", "check_elec_nam_03:",
    "get_mr_solid_name_cb_01:", "get_mr_solid_name_cb_02:",
    "cavity_component_tree_01:", "cavity_component_tree_02:", "cavity_component_tree_03:",
    "cavity_component_tree_04:", "cavity_component_tree_05:", "cavity_component_tree_06:",
    "cavity_component_tree_07:", "cavity_component_tree_08:", "cavity_component_tree_09:",
    "cavity_component_tree_10:", "cavity_component_tree_11:", "cavity_component_tree_12:",
    "cavity_component_tree_13:", "cavity_component_tree_14:", "cavity_component_tree_15:",
    "cavity_component_tree_16:", "cavity_component_tree_17:", "cavity_component_tree_18:",
    "cavity_component_tree_19:", "cavity_component_tree_20:",
};
enum {
  T_NO_PART,
  T_OK_01, T_OK_02, T_OK_03, T_OK_04, T_OK_05, T_OK_06, T_OK_07, T_OK_08,
  T_MR_01, T_MR_02, T_ELEC_LAYER_01, T_ELEC_LAYER_02, T_NAM_01, T_NAM_02, T_NAM_03,
  T_GET_NAME_01, T_GET_NAME_02,
  T_TREE_01, T_TREE_02, T_TREE_03, T_TREE_04, T_TREE_05, T_TREE_06, T_TREE_07, T_TREE_08, T_TREE_09,
  T_TREE_10, T_TREE_11, T_TREE_12, T_TREE_13, T_TREE_14, T_TREE_15, T_TREE_16, T_TREE_17, T_TREE_18,
  T_TREE_19, T_TREE_20,
  TEXT_COUNT
};
static_assert(sizeof kTextKeys / sizeof kTextKeys[0] == TEXT_COUNT, "one key per text");
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_lang = {CATALOGUE, kTextKeys, TEXT_COUNT, s_texts, 0};

static const char *txt(int index) { return MY_lang_block_text(&s_lang, index); }

/* ---- objects of layers ---- */

/* A growing array of tags (C allocator); empty when zeroed. */
typedef struct tag_array {
  tag_t *tags;
  int count;
  int room;
} tag_array;

/* 0 when memory runs out (the array keeps what it had). */
static int tag_array_add(tag_array *a, tag_t t) {
  if (a->count == a->room) {
    int room = a->room ? 2 * a->room : 64;
    tag_t *grown = (tag_t *)realloc(a->tags, (size_t)room * sizeof(tag_t));
    if (!grown) return 0;
    a->tags = grown;
    a->room = room;
  }
  a->tags[a->count++] = t;
  return 1;
}

static void tag_array_free(tag_array *a) {
  free(a->tags);
  memset(a, 0, sizeof *a);
}

/* 1 for an object of a solid body (of any kind) or of a point, line, arc,
   conic or spline: what goes into a component. */
static int object_goes_along(tag_t object) {
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  if (type == UF_solid_type) return subtype == UF_solid_body_subtype;
  return type == UF_point_type || type == UF_line_type || type == UF_circle_type || type == UF_conic_type ||
         type == UF_spline_type;
}

/* 1 for a solid body (type, subtype and body kind). */
static int is_solid_body(tag_t object) {
  int type = 0, subtype = 0, body_type = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
  return UF_CALL(UF_MODL_ask_body_type(object, &body_type)) == 0 && body_type == UF_MODL_SOLID_BODY;
}

static int is_blanked(tag_t object) {
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0) return 0;
  return props.blank_status == UF_OBJ_BLANKED;
}

/* Adds the layer's objects that go into a component, in layer order; 0
   when memory runs out. */
static int collect_layer_objects(int layer, tag_array *out) {
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG)
    if (object_goes_along(object) && !tag_array_add(out, object)) return 0;
  return 1;
}

/* Counts of solid bodies (all, and those not blanked) on the layers. */
static void count_solids(const int *layers, int n, int *solids, int *shown) {
  *solids = *shown = 0;
  for (int i = 0; i < n; ++i) {
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layers[i], &object)) == 0 && object != NULL_TAG) {
      if (!is_solid_body(object)) continue;
      ++*solids;
      if (!is_blanked(object)) ++*shown;
    }
  }
}

/* The insert layers of a parsed list (its first 0 ends it): their count. */
static int layer_count(const int layers[SHEET_LAYER_LIST_MAX]) {
  int n = 0;
  while (n < INSERT_LAYERS_MAX && n < SHEET_LAYER_LIST_MAX && layers[n] != 0) ++n;
  return n;
}

/* ---- the checks before a build ---- */

/* 0 after its message when the insert layers hold no solid body, or only
   blanked ones. */
static int check_mr_have_soli(const int *layers, int n) {
  int solids = 0, shown = 0;
  count_solids(layers, n, &solids, &shown);
  if (solids == 0) return MY_show_message(txt(T_MR_01)), 0;
  if (shown == 0) return MY_show_message(txt(T_MR_02)), 0;
  return 1;
}

/* The same over the electrode layers first..last. */
static int check_elec_layer_have_soli(int first, int last) {
  int solids = 0, shown = 0;
  for (int layer = first; layer <= last; ++layer) {
    int s = 0, v = 0;
    count_solids(&layer, 1, &s, &v);
    solids += s;
    shown += v;
  }
  if (solids == 0) return MY_show_message(txt(T_ELEC_LAYER_01)), 0;
  if (shown == 0) return MY_show_message(txt(T_ELEC_LAYER_02)), 0;
  return 1;
}

/* 0 after naming the first layer with a shown solid body without a name. */
static int check_elec_nam(int first, int last) {
  for (int layer = first; layer <= last; ++layer) {
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) {
      char name[UF_OBJ_NAME_BUFSIZE];
      if (!is_solid_body(object) || is_blanked(object)) continue;
      int named = MY_read_object_name(object, name);
      if (named < 0) return 0;  // reported; whether it has a name is unknown
      if (named) continue;
      char message[4 * FRAME_TEXT_BUFSIZE];
      snprintf(message, sizeof message, "%s%d%s*%s", txt(T_NAM_01), layer, txt(T_NAM_02), txt(T_NAM_03));
      MY_show_message(message);
      return 0;
    }
  }
  return 1;
}

/* ---- the assembly ---- */

enum { ASSEMBLY_DEPTH_MAX = 64 };   /* deeper is a part that holds itself */

/* Depth-first below the occurrence, parents before their children: the
   first child occurrence whose part file's name (without folder and
   extension) is exactly name; NULL_TAG when none is. A component whose data
   cannot be read (reported) ends the search with *unread set: whether the
   name is there is not known then. */
static tag_t find_component_by_name(const char *name, tag_t occurrence, int *unread, int depth = 0) {
  if (depth > ASSEMBLY_DEPTH_MAX) return NULL_TAG;
  tag_t *children = NULL;
  int n = UF_ASSEM_ask_part_occ_children(occurrence, &children);
  tag_t found = NULL_TAG;
  for (int i = 0; i < n && found == NULL_TAG && !*unread; ++i) {
    char part_name[MAX_FSPEC_SIZE + 1] = "", short_name[MAX_FSPEC_SIZE + 1] = "";
    char refset[UF_ASSEM_NAME_BUFSIZE], instance[UF_ASSEM_NAME_BUFSIZE];
    double origin[3], matrix[9], transform[4][4];
    if (UF_CALL(UF_ASSEM_ask_component_data(children[i], part_name, refset, instance, origin, matrix, transform)) != 0 ||
        UF_CALL(uc4574(part_name, 2, short_name)) != 0)
      *unread = 1;
    else if (strcmp(short_name, name) == 0)
      found = children[i];
    else
      found = find_component_by_name(name, children[i], unread, depth + 1);
  }
  if (children) UF_free(children);
  return found;
}

/* What one build works with. */
typedef struct assembly_build {
  char folder[MAX_FSPEC_SIZE + 1];
  char mr_assem_path[MAX_FSPEC_SIZE + 1];
  char mr_assem_aside[MAX_FSPEC_SIZE + 8]; /* an older insert file kept there until the add */
  tag_t work_part;   /* the part that holds the bodies */
  tag_t top_part;
  int work_layer;    /* of the top part */
  /* What the build added, so that a build that stops takes it back: the
     insert component, whether its part file was written (1 over an older
     one kept aside, 2 new) and whether the add loaded its part, and the new
     electrode part files. */
  tag_t insert_instance;
  int insert_written;
  int insert_loaded_by_add;
  int elec_written_count;
  char elec_written[256][MAX_FSPEC_SIZE + 1];
} assembly_build;

/* Writes the objects into a new part file; 1 when it was written. */
static int export_objects(const tag_t *objects, int count, const char *path) {
  UF_PART_export_options_t options;
  memset(&options, 0, sizeof options);
  options.new_part = true;
  options.params_mode = 1;
  options.expression_mode = 1;
  return UF_CALL(UF_PART_export_with_options(path, count, (tag_t *)objects, &options)) == 0;
}

/* Removes the parameters of the objects and deletes them. */
static void delete_originals(const tag_t *objects, int count) {
  if (count == 0) return;
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_create_list(&list)) == 0) {
    for (int i = 0; i < count; ++i) UF_CALL(UF_MODL_put_list_item(list, objects[i]));
    UF_CALL(UF_MODL_delete_object_parms(list));
    UF_CALL(UF_MODL_delete_list(&list));
  }
  UF_CALL(UF_OBJ_delete_array_of_objects(count, (tag_t *)objects, NULL));
}

/* Adds the part file as a component of the parent at the origin; the
   component, or NULL_TAG when the add failed (reported). */
static tag_t add_component(tag_t parent, const char *path) {
  double origin[3] = {0, 0, 0};
  double axes[6] = {1, 0, 0, 0, 1, 0};
  tag_t instance = NULL_TAG;
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  UF_CALL(UF_ASSEM_add_part_to_assembly(parent, path, NULL, NULL, origin, axes, -1, &instance, &status));
  UF_PART_free_load_status(&status);
  return instance;
}

static void list_line(const char *text) {
  MY_write_listing_window("\n");
  MY_write_listing_window(text);
}

/* "* * * TEXT  PATH, TEXT" between empty lines: a part file not written. */
static void list_not_written(const char *format, const char *head, const char *path, const char *tail) {
  char line[MAX_FSPEC_SIZE + 2 * FRAME_TEXT_BUFSIZE + 16];
  snprintf(line, sizeof line, format, head, path, tail);
  list_line("");
  list_line(line);
  list_line("");
}

/* Moves the file to its name with ".kxold" appended (aside: that name, or
   empty when the move failed); 1 when moved. */
static int move_aside(const char *path, char aside[MAX_FSPEC_SIZE + 8]) {
  snprintf(aside, MAX_FSPEC_SIZE + 8, "%s.kxold", path);
  if (kx_move_file(path, aside, 1)) return 1;
  aside[0] = '\0';
  return 0;
}

/* The file written at path goes; the one moved aside (if any) comes back. */
static void put_back(const char *path, char aside[MAX_FSPEC_SIZE + 8]) {
  kx_remove(path);
  if (aside[0]) kx_move_file(aside, path, 1);
  aside[0] = '\0';
}

/* The top part: opened, made, or the loaded one; NULL_TAG after a message. */
static tag_t get_top_part(const char *path) {
  int loaded = UF_PART_is_loaded(path);
  tag_t top = NULL_TAG;
  int head = 0;
  if (loaded == 0 && MY_file_exists(path)) {
    UF_PART_load_status_t status;
    memset(&status, 0, sizeof status);
    UF_CALL(UF_PART_open(path, &top, &status));
    UF_PART_free_load_status(&status);
    head = T_TREE_05;
  } else if (loaded == 0) {
    UF_CALL(UF_PART_new(path, UF_PART_METRIC, &top));
    head = T_TREE_03;
  } else if (loaded == 1 || loaded == 2) {
    top = UF_PART_ask_part_tag(path);
    head = T_TREE_07;
  } else {
    MY_show_message(txt(T_TREE_02));
    return NULL_TAG;
  }
  if (top == NULL_TAG) {
    char message[MAX_FSPEC_SIZE + 2 * FRAME_TEXT_BUFSIZE + 16];
    snprintf(message, sizeof message, "    %s %s %s", txt(head), path, txt(head + 1));
    MY_show_message(message);
  }
  return top;
}

/* The part of the insert component (exported, made or found) that the
   electrodes go below; NULL_TAG ends the build (after its message). */
static tag_t insert_parent(assembly_build *b, const tag_array *insert_objects, int have_insert_layers,
                           int *insert_written) {
  *insert_written = 0;
  const char *path = b->mr_assem_path;
  int loaded = UF_PART_is_loaded(path);
  if (!have_insert_layers) {
    // An empty insert part, unless one is loaded or on disk already.
    if (loaded == 0 && !MY_file_exists(path)) {
      tag_t insert = NULL_TAG;
      if (UF_CALL(UF_PART_new(path, UF_PART_METRIC, &insert)) == 0 && insert != NULL_TAG) {
        UF_CALL(UF_PART_save());
        UF_CALL(UF_PART_close(insert, UF_PART_close_only_part, UF_PART_close_mode_unload));
      }
      UF_CALL(UF_PART_set_display_part(b->top_part));
    }
  } else if (loaded == 0) {
    // An older file of the name is moved aside until the component is
    // added: a failed export or add puts it back, so nothing is lost.
    if (MY_file_exists(path) && !move_aside(path, b->mr_assem_aside)) {
      list_not_written("* * * %s  %s, %s", txt(T_TREE_10), path, txt(T_TREE_11));
      return NULL_TAG;
    }
    if (!export_objects(insert_objects->tags, insert_objects->count, path)) {
      put_back(path, b->mr_assem_aside);
      list_not_written("* * * %s  %s, %s", txt(T_TREE_10), path, txt(T_TREE_11));
      return NULL_TAG;
    }
    *insert_written = b->mr_assem_aside[0] ? 1 : 2;
  }
  tag_t instance = add_component(b->top_part, path);
  b->insert_instance = instance;
  b->insert_written = *insert_written;
  b->insert_loaded_by_add = loaded == 0;
  if (instance == NULL_TAG) {
    // The part file written for the component goes with it (the older one
    // comes back): the listing says it was not written, and the bodies
    // stay where they were.
    if (*insert_written != 0) put_back(path, b->mr_assem_aside);
    *insert_written = 0;
    list_not_written("* * * %s  %s, %s", txt(T_TREE_10), path, txt(T_TREE_11));
    return NULL_TAG;
  }
  char line[MAX_FSPEC_SIZE + FRAME_TEXT_BUFSIZE + 8];
  snprintf(line, sizeof line, "%s:  %s", txt(T_TREE_12), path);
  list_line(line);
  tag_t *occurrences = NULL;
  int n = UF_ASSEM_ask_part_occs_of_inst(UF_ASSEM_ask_root_part_occ(b->top_part), instance, &occurrences);
  tag_t occurrence = n > 0 ? occurrences[0] : NULL_TAG;
  if (occurrences) UF_free(occurrences);
  if (occurrence == NULL_TAG) return MY_show_message(txt(T_TREE_14)), NULL_TAG;
  tag_t part = UF_ASSEM_ask_prototype_of_occ(occurrence);
  if (part == NULL_TAG) return MY_show_message(txt(T_TREE_13)), NULL_TAG;
  return part;
}

/* A build that stopped takes back what it added: the electrode part files
   it wrote anew, the insert component (its part closed when the add loaded
   it) and the insert's part file, the older one back in its place. An
   insert that went to its end drops the older file kept aside. */
static void take_back_build(assembly_build *b) {
  for (int i = 0; i < b->elec_written_count; ++i) kx_remove(b->elec_written[i]);
  b->elec_written_count = 0;
  if (b->insert_instance == NULL_TAG) return;
  UF_CALL(UF_ASSEM_remove_instance(b->insert_instance));
  b->insert_instance = NULL_TAG;
  tag_t insert = b->insert_loaded_by_add ? UF_PART_ask_part_tag(b->mr_assem_path) : NULL_TAG;
  if (insert != NULL_TAG) UF_CALL(UF_PART_close(insert, UF_PART_close_only_part, UF_PART_close_mode_unload));
  if (b->insert_written) put_back(b->mr_assem_path, b->mr_assem_aside);
  b->insert_written = 0;
}

static void keep_build(assembly_build *b) {
  if (b->mr_assem_aside[0]) kx_remove(b->mr_assem_aside);
  b->mr_assem_aside[0] = '\0';
}

/* One electrode layer: its part file written and its component added below
   the parent unless the assembly has it already; 0 ends the build. */
static int build_electrode_layer(assembly_build *b, int layer, tag_t parent, int remove_originals) {
  tag_array objects;
  memset(&objects, 0, sizeof objects);
  if (!collect_layer_objects(layer, &objects)) {
    tag_array_free(&objects);
    return MY_show_message("内存不够!"), 0;
  }
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  int unread = 0;
  // A name that cannot be read ends the build: the next body's name would
  // give the electrode's part another electrode's name.
  for (int i = 0; i < objects.count && !name[0] && !unread; ++i)
    if (is_solid_body(objects.tags[i])) unread = MY_read_object_name(objects.tags[i], name) < 0;
  if (unread) {
    tag_array_free(&objects);
    return 0;
  }
  if (!name[0]) {
    tag_array_free(&objects);
    return 1;
  }
  char line[MAX_FSPEC_SIZE + 3 * FRAME_TEXT_BUFSIZE + 16];
  if (!MY_file_name_is_safe(name)) {
    snprintf(line, sizeof line, "* * * %s:  %s  %s", txt(T_TREE_18), name, txt(T_TREE_20));
    list_line(line);
    tag_array_free(&objects);
    return 1;
  }
  char elec_path[MAX_FSPEC_SIZE + 1];
  if (snprintf(elec_path, sizeof elec_path, "%s%s.prt", b->folder, name) >= (int)sizeof elec_path) {
    MY_show_message(PATH_TOO_LONG_TEXT);
    tag_array_free(&objects);
    return 0;
  }
  int loaded = UF_PART_is_loaded(elec_path);
  if (loaded != 0 && loaded != 1 && loaded != 2) {
    MY_show_message(txt(T_TREE_15));
    tag_array_free(&objects);
    return 0;
  }
  unread = 0;
  tag_t existing = find_component_by_name(name, UF_ASSEM_ask_root_part_occ(b->top_part), &unread);
  if (unread) {
    tag_array_free(&objects);
    return 0;
  }
  if (existing != NULL_TAG) {
    snprintf(line, sizeof line, "%s:  %s  %s", txt(T_TREE_18), name, txt(T_TREE_19));
    list_line(line);
    tag_array_free(&objects);
    return 1;
  }
  int written = 0, existed = 0;
  if (loaded == 0) {
    existed = MY_file_exists(elec_path);
    written = export_objects(objects.tags, objects.count, elec_path);
    if (!written) {
      list_not_written("* * * %s:  %s, %s", txt(T_TREE_16), elec_path, txt(T_TREE_17));
      tag_array_free(&objects);
      return 1;
    }
  }
  if (add_component(parent, elec_path) == NULL_TAG) {
    // As for the insert: the file written for the component goes with it.
    if (written && !existed) kx_remove(elec_path);
    list_not_written("* * * %s:  %s, %s", txt(T_TREE_16), elec_path, txt(T_TREE_17));
    tag_array_free(&objects);
    return 1;
  }
  if (written && !existed && b->elec_written_count < 256)
    snprintf(b->elec_written[b->elec_written_count++], MAX_FSPEC_SIZE + 1, "%s", elec_path);
  if (remove_originals && written) delete_originals(objects.tags, objects.count);
  snprintf(line, sizeof line, "%s:  %s", txt(T_TREE_18), name);
  list_line(line);
  tag_array_free(&objects);
  return 1;
}

/* Makes the layers first..last of the displayed part selectable, the work
   layer aside. */
static void make_layers_selectable(const int *layers, int n, int work_layer) {
  for (int i = 0; i < n; ++i)
    if (layers[i] != work_layer) UF_CALL(UF_LAYER_set_status(layers[i], UF_LAYER_ACTIVE_LAYER));
}

/* The build; 1 when it went to its end. The work part is displayed again
   at every early end (after the message or listing line that says why). */
static int cavity_component_tree(int have_insert_layers, const int *insert_layers, int first, int last,
                                  const char *top_path, const char *insert_name, int reverse, int remove_originals) {
  assembly_build b;
  memset(&b, 0, sizeof b);
  const char *slash = strrchr(top_path, '\\');
  if (!slash) return MY_show_message(txt(T_TREE_01)), 0;
  size_t folder_len = (size_t)(slash - top_path) + 1;
  if (strlen(top_path) > MAX_FSPEC_SIZE) return MY_show_message(PATH_TOO_LONG_TEXT), 0;
  memcpy(b.folder, top_path, folder_len);
  b.folder[folder_len] = '\0';
  if (insert_name[0] && snprintf(b.mr_assem_path, sizeof b.mr_assem_path, "%s%s.prt", b.folder, insert_name) >=
                            (int)sizeof b.mr_assem_path)
    return MY_show_message(PATH_TOO_LONG_TEXT), 0;
  if (!insert_name[0]) have_insert_layers = 0;
  int n_insert = have_insert_layers ? layer_count(insert_layers) : 0;
  b.work_part = UF_PART_ask_display_part();

  tag_array insert_objects;
  memset(&insert_objects, 0, sizeof insert_objects);
  for (int i = 0; i < n_insert; ++i)
    if (!collect_layer_objects(insert_layers[i], &insert_objects)) {
      tag_array_free(&insert_objects);
      return MY_show_message("内存不够!"), 0;
    }

  b.top_part = get_top_part(top_path);
  if (b.top_part == NULL_TAG) {
    tag_array_free(&insert_objects);
    return 0;
  }
  UF_CALL(UF_PART_set_display_part(b.top_part));
  b.work_layer = 1;
  UF_CALL(UF_LAYER_ask_work_layer(&b.work_layer));
  make_layers_selectable(insert_layers, n_insert, b.work_layer);

  int unread = 0;
  tag_t existing_insert =
      insert_name[0] ? find_component_by_name(insert_name, UF_ASSEM_ask_root_part_occ(b.top_part), &unread) : NULL_TAG;
  // Not knowing whether the insert is there, the build would add it twice.
  if (unread) {
    tag_array_free(&insert_objects);
    UF_CALL(UF_PART_set_display_part(b.work_part));
    return 0;
  }
  UF_CALL(UF_UI_open_listing_window());
  list_line(txt(T_TREE_09));
  list_line("");

  tag_t parent = NULL_TAG;
  int insert_written = 0;
  if (existing_insert != NULL_TAG) {
    parent = UF_ASSEM_ask_prototype_of_occ(existing_insert);
    if (parent == NULL_TAG) MY_show_message(txt(T_TREE_13));
  } else if (!insert_name[0]) {
    parent = b.top_part;
  } else {
    parent = insert_parent(&b, &insert_objects, have_insert_layers, &insert_written);
  }
  if (parent == NULL_TAG) {
    tag_array_free(&insert_objects);
    take_back_build(&b);
    UF_CALL(UF_PART_set_display_part(b.work_part));
    return 0;
  }
  if (remove_originals && insert_written) delete_originals(insert_objects.tags, insert_objects.count);
  tag_array_free(&insert_objects);

  UF_CALL(UF_PART_set_display_part(b.work_part));
  int backwards = reverse && existing_insert == NULL_TAG;
  for (int k = 0; k <= last - first; ++k) {
    int layer = backwards ? last - k : first + k;
    if (!build_electrode_layer(&b, layer, parent, remove_originals)) {
      take_back_build(&b);
      UF_CALL(UF_PART_set_display_part(b.work_part));
      return 0;
    }
  }
  keep_build(&b);
  UF_CALL(UF_PART_set_display_part(b.top_part));
  int elec_layers[256];
  int n = 0;
  for (int layer = first; layer <= last; ++layer) elec_layers[n++] = layer;
  make_layers_selectable(elec_layers, n, b.work_layer);
  return 1;
}

/* ---- dialog callbacks ---- */

/* STR_0's start: the displayed part's name cut at the first point of its
   file name, with "_TOP.prt"; "" when its file name has no point. */
static void default_top_part_name(char out[500]) {
  char name[MAX_FSPEC_SIZE + 1] = "";
  out[0] = '\0';
  if (UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), name)) != 0) return;
  const char *file = strrchr(name, '\\');
  const char *other = strrchr(name, '/');
  if (other && (!file || other > file)) file = other;
  char *dot = strchr(file ? (char *)file : name, '.');
  if (!dot) return;
  *dot = '\0';
  snprintf(out, 500, "%.480s_TOP.prt", name);
}

static void assembly_defaults(MY_dialog *dialog) {
  (void)dialog;
  default_state(&s_state);
}

/* Once the remembered record is shown: the top part named after the shown
   part (the record's name without one), the credit on the prompt line. */
static int assembly_dialog_shown(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  char top[500];
  default_top_part_name(top);
  MY_dlg_set_text(SOURCE, dialog_id, CAVITY_COMPONENT_TREE_STR_0, top[0] ? top : s_state.assem_top_part_name);
  UF_CALL(UF_UI_set_prompt(CREDIT));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int browse_top_part_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  char dir[FRAME_PATH_BUFSIZE], short_name[FRAME_PATH_BUFSIZE], proposal[2 * FRAME_PATH_BUFSIZE + 16] = "";
  MY_ask_display_part_dir(dir);
  MY_ask_display_part_short_name(short_name);
  if (dir[0]) {
    size_t n = strlen(dir);
    snprintf(proposal, sizeof proposal, "%s%s%s_TOP.prt", dir, dir[n - 1] == '\\' ? "" : "\\", short_name);
  }
  if (strlen(proposal) > MAX_FSPEC_SIZE) proposal[0] = '\0';   // no proposal the file box cannot hold
  char chosen[MAX_FSPEC_SIZE + 1] = "";
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(CREDIT, "选择文件目录.", "*.*", proposal, chosen, &response)) == 0 &&
      response == UF_UI_DIALOG_OK)
    MY_dlg_set_text(SOURCE, dialog_id, CAVITY_COMPONENT_TREE_STR_0, chosen);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int get_mr_solid_name_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  char text[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(SOURCE, dialog_id, CAVITY_COMPONENT_TREE_STR_6, text, sizeof text);
  int layers[SHEET_LAYER_LIST_MAX];
  if (!text[0]) {
    MY_show_message(txt(T_GET_NAME_02));
  } else if (divide_mr_layer_data_char(text, layers) && check_mr_have_soli(layers, layer_count(layers))) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int unread = 0;
    // A name that cannot be read stops the search (reported): the next
    // body's name is not the first body's, and the field keeps its text.
    for (int i = 0; i < layer_count(layers) && !name[0] && !unread; ++i) {
      tag_t object = NULL_TAG;
      while (!name[0] && !unread && UF_CALL(UF_LAYER_cycle_by_layer(layers[i], &object)) == 0 && object != NULL_TAG)
        if (is_solid_body(object)) unread = MY_read_object_name(object, name) < 0;
    }
    if (name[0])
      MY_dlg_set_text(SOURCE, dialog_id, CAVITY_COMPONENT_TREE_STR_1, name);
    else if (!unread)
      MY_show_message(txt(T_GET_NAME_01));
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The question of a build without an insert name: 1 only for YES. */
static int ask_without_insert(void) {
  char question[3 * FRAME_TEXT_BUFSIZE];
  snprintf(question, sizeof question, "    %s\n\n%s", txt(T_OK_01), txt(T_OK_02));
  char *lines[1] = {question};
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = buttons.button2 = buttons.button3 = true;
  buttons.label1 = "YES";
  buttons.label2 = "BACK";
  buttons.label3 = "NO";
  buttons.response1 = 1;
  buttons.response2 = 2;
  buttons.response3 = 3;
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, lines, 1, false, &buttons, &response)) != 0) return 0;
  return response == 1;
}

/* The checks of Apply on the record; 0 after the message that keeps the
   dialog open. layers: the parsed insert layers (zeros when none). */
static int assembly_values_acceptable(const assembly_dialog_state *s, int layers[SHEET_LAYER_LIST_MAX]) {
  memset(layers, 0, SHEET_LAYER_LIST_MAX * sizeof layers[0]);
  if (!s->insert_name[0] && !ask_without_insert()) return 0;
  if (s->insert_name[0] && !MY_file_name_is_safe(s->insert_name)) return MY_show_unsafe_name(s->insert_name), 0;
  if (s->first_elec_layer < 1 || s->first_elec_layer > 256) return MY_show_message(txt(T_OK_03)), 0;
  if (s->last_elec_layer < 1 || s->last_elec_layer > 256) return MY_show_message(txt(T_OK_04)), 0;
  if (s->last_elec_layer < s->first_elec_layer) return MY_show_message(txt(T_OK_05)), 0;
  if (s->mr_layer[0]) {
    if (!divide_mr_layer_data_char(s->mr_layer, layers)) return 0;
    for (int i = 0; i < layer_count(layers); ++i)
      if (layers[i] >= s->first_elec_layer && layers[i] <= s->last_elec_layer) return MY_show_message(txt(T_OK_06)), 0;
  }
  return 1;
}

/* Apply builds the assembly (the runner has read the dialog into the
   record); the record is remembered once its values are accepted. */
static int build_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog_id, (void)dialog, (void)data;
  int layers[SHEET_LAYER_LIST_MAX];
  const assembly_dialog_state *s = &s_state;
  int build = assembly_values_acceptable(s, layers);
  if (build) {
    char path[FRAME_PATH_BUFSIZE];
    MY_dialog_state_path("cavity_component_tree", 0, path);
    MY_dlg_record_write_file(path, &s_record, txt(T_OK_07));
    int n = layer_count(layers);
    build = (!s->mr_layer[0] || check_mr_have_soli(layers, n)) &&
            check_elec_layer_have_soli(s->first_elec_layer, s->last_elec_layer) &&
            check_elec_nam(s->first_elec_layer, s->last_elec_layer);
  }
  UF_UNDO_mark_id_t mark = 0;
  // A build that stops has taken back its components and files; the
  // mark brings back the originals it removed: without it there is no build
  // (the originals would be lost with the components taken back).
  if (build && !MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return UF_UI_CB_CONTINUE_DIALOG;
  if (build) {
    if (cavity_component_tree(s->mr_layer[0] != 0, layers, s->first_elec_layer, s->last_elec_layer,
                              s->assem_top_part_name, s->insert_name, s->reverse_order, s->remove_originals))
      MY_show_message(txt(T_OK_08));
    else
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  }
  return build ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int close_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {CAVITY_COMPONENT_TREE_ACTION_1, UF_STYLER_ACTIVATE_CB, browse_top_part_step},
    {CAVITY_COMPONENT_TREE_ACTION_3, UF_STYLER_ACTIVATE_CB, get_mr_solid_name_step},
};

/* The dialog: Apply builds (and closes once built), OK and Cancel close;
   the record is remembered by the build step only. 0 or the host's code. */
static int run_assembly_dialog(void) {
  char state_file[FRAME_PATH_BUFSIZE];
  MY_dialog_state_path("cavity_component_tree", 0, state_file);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = SOURCE;
  dialog.dialog_file = CAVITY_COMPONENT_TREE_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = state_file;
  dialog.defaults = assembly_defaults;
  dialog.open = assembly_dialog_shown;
  dialog.apply = build_step;
  dialog.cancel = close_step;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  return MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  exchange_set_call_source(UF_CALL_SOURCE);
  int code = UF_initialize();
  if (code != 0) return show_fail_status(code);
  if (!restrict_nx_versio() || !MY_lang_block_read(&s_lang)) return show_fail_status(UF_terminate());
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(txt(T_NO_PART));
    return show_fail_status(UF_terminate());
  }
  int rc = run_assembly_dialog();
  if (rc != 0) {
    printf("cavity_component_tree: the dialog could not be shown (%d)\n", rc);
  }
  show_fail_status(UF_terminate());
}
