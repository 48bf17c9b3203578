/* The blank sizes written back on the electrodes, the lists' material
   classes and graphite names, and the surface area of a solid. */
#define UF_CALL_SOURCE "blanklib"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "blanklib.h"
#include "call_report.h"
#include "exchange.h"
#include "my_func.h"
#include "uf_modl.h"

namespace {

/* A blank size that did not reach its electrode is told in the listing
   window: the stores would otherwise read an old size from the body. */
void set_text_reported(tag_t solid, const char *title, const char *text) {
  if (set_obj_string_att(solid, title, text)) return;
  char line[FRAME_TEXT_BUFSIZE + 64];
  snprintf(line, sizeof line, "\n属性 %s 写入失败 (%s).", title, text);
  MY_write_listing_window(line);
}

/* The title | text pairs go on the solid and on the same-name solids of its
   name, letter case aside. */
void set_texts_everywhere(tag_t solid, const same_name_entry *same, const char *const *titles,
                          const char *const *texts, int count) {
  for (int i = 0; i < count; ++i) set_text_reported(solid, titles[i], texts[i]);
  char name[UF_OBJ_NAME_BUFSIZE];
  if (MY_read_object_name(solid, name) <= 0) return;   // a failed read is reported
  for (const same_name_entry *e = same; e; e = e->next)
    if (strcasecmp(e->name, name) == 0)
      for (int i = 0; i < count; ++i) set_text_reported(e->solid, titles[i], texts[i]);
}

/* The class of one stage: its own material, else the electrode's, else the
   fallback. */
const char *stage_class(const char *own, const char *common, const char *fallback) {
  return own[0] ? own : common[0] ? common : fallback;
}

void add_class(char classes[MATERIAL_CLASS_MAX][MATERIAL_CLASS_BUFSIZE], int *count, const char *name) {
  for (int i = 0; i < *count; ++i)
    if (strcmp(classes[i], name) == 0) return;
  if (*count < MATERIAL_CLASS_MAX) MY_copy_text(classes[(*count)++], MATERIAL_CLASS_BUFSIZE, name);
}

}  // namespace

void set_kl_size_attrs(tag_t solid, const same_name_entry *same, const char *len, const char *width,
                       const char *height, const char *joined) {
  static const char *const titles[] = {"KL_SIZE_LEN", "KL_SIZE_WIDTH", "KL_SIZE_HEIGHT", "KL_SIZE_LEN_WIDTH_HEIGHT"};
  const char *texts[] = {len, width, height, joined};
  set_texts_everywhere(solid, same, titles, texts, 4);
}

void set_kl_size_lwh_attr(tag_t solid, const same_name_entry *same, const char *joined) {
  static const char *const titles[] = {"KL_SIZE_LEN_WIDTH_HEIGHT"};
  set_texts_everywhere(solid, same, titles, &joined, 1);
}

void set_real_size_lwh_attr(tag_t solid, const same_name_entry *same, const char *text) {
  static const char *const titles[] = {"REAL_SIZE_LEN_WIDTH_HEIGHT"};
  set_texts_everywhere(solid, same, titles, &text, 1);
}

int collect_material_classes(const blank_elec_node *list, const char *first_material,
                             char classes[MATERIAL_CLASS_MAX][MATERIAL_CLASS_BUFSIZE], int *count, int use_default) {
  *count = 0;
  const char *fallback = use_default && first_material && first_material[0] ? first_material : "";
  for (const blank_elec_node *n = list; n; n = n->next) {
    const spark_attr_record *a = &n->attrs;
    if (a->rough_number > 0) add_class(classes, count, stage_class(a->r_mat_name, a->mat_name, fallback));
    if (a->middle_number > 0) add_class(classes, count, stage_class(a->m_mat_name, a->mat_name, fallback));
    if (a->finish_number > 0) add_class(classes, count, stage_class(a->f_mat_name, a->mat_name, fallback));
    if (a->rough_number + a->middle_number + a->finish_number < 1)
      add_class(classes, count, fallback[0] ? fallback : "无材料类型");
  }
  return 1;
}

int is_graphite_material(graphite_names *names, const char *config_path, const char *material) {
  if (!names->loaded) {
    char text[FRAME_TEXT_BUFSIZE];
    if (!read_config_value_char("distinction_graphite_mat_name_list:", text, config_path)) return 0;
    MY_split_semicolon_list(text, names->names, &names->count);
    names->loaded = 1;
  }
  for (int i = 0; i < names->count; ++i)
    if (names->names[i][0] && strstr(material, names->names[i])) return 1;
  return 0;
}

int ask_solid_surface_area(tag_t solid, double *area) {
  *area = 0;
  double acc[11] = {0.03}, props[47] = {0}, stats[13] = {0};
  tag_t body = solid;
  if (UF_CALL(UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, acc, props, stats)) != 0) return 0;
  if (!(props[0] > 0)) return 0;
  *area = props[0] * 100;
  return 1;
}

static void add_kind(material_row *rows, int *n, const char *material, int kind, int count) {
  for (int i = 0; i < *n; ++i)
    if (strcmp(rows[i].material, material) == 0) {
      rows[i].count[kind] += count;
      rows[i].total += count;
      return;
    }
  material_row *r = &rows[(*n)++];
  memset(r, 0, sizeof *r);
  MY_copy_text(r->material, sizeof r->material, material);
  r->count[kind] = count;
  r->total = count;
}

int elec_material_rows(const spark_attr_record *a, int mirror_double, const char *const default_counts[3],
                       material_row rows[3]) {
  const int twice = a->is_mirror_elec == 1 && mirror_double ? 2 : 1;
  const int counts[3] = {a->rough_number, a->middle_number, a->finish_number};
  const char *own[3] = {a->r_mat_name, a->m_mat_name, a->f_mat_name};
  int n = 0;
  for (int kind = 0; kind < 3; ++kind)
    if (counts[kind] > 0) add_kind(rows, &n, own[kind][0] ? own[kind] : a->mat_name, kind, counts[kind] * twice);
  if (n) return n;
  memset(&rows[0], 0, sizeof rows[0]);
  for (int kind = 0; kind < 3; ++kind) {
    rows[0].count[kind] = atoi(default_counts[kind]) * twice;
    rows[0].total += rows[0].count[kind];
  }
  return 1;
}

