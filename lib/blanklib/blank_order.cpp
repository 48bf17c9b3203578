/* The electrodes of a single-electrode list: picked, analysed and put in
   list order by name or by blank size. */
#define UF_CALL_SOURCE "blanklib"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "blanklib.h"
#include "call_report.h"
#include "exchange.h"
#include "machprice.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace {

/* A growing array of node pointers. */
struct node_vector {
  blank_elec_node **items = nullptr;
  int count = 0;
  int capacity = 0;
  bool push(blank_elec_node *node) {
    if (count == capacity) {
      int grown_capacity = capacity ? 2 * capacity : 16;
      void *grown = realloc(items, sizeof(blank_elec_node *) * grown_capacity);
      if (!grown) return false;
      items = (blank_elec_node **)grown;
      capacity = grown_capacity;
    }
    items[count++] = node;
    return true;
  }
  void release() { free(items), items = nullptr, count = capacity = 0; }
};

bool read_texts(const char *catalogue, const char *const *keys, int n, char (*texts)[FRAME_TEXT_BUFSIZE]) {
  for (int i = 0; i < n; ++i)
    if (!read_lang_text(keys[i], texts[i], catalogue)) return false;
  return true;
}

/* The pick as the list takes it: one body per name when asked, without
   clamps and base blocks (host memory). */
bool pick_electrodes(const blank_order_setup *setup, const char *prompt, tag_t **solids, int *count,
                     same_name_entry **same) {
  *solids = nullptr, *count = 0;
  tag_t *picked = nullptr;
  int picked_count = 0;
  if (!MY_select_solids(&picked, &picked_count, prompt)) return false;
  if (setup->same_name_once) {
    tag_t *kept = nullptr;
    int kept_count = 0;
    int ok = separate_same_name_soli(picked, picked_count, &kept, &kept_count, same, setup->catalogue);
    UF_free(picked);
    if (!ok) return false;
    picked = kept, picked_count = kept_count;
  }
  clamp_entry *clamps = nullptr, *blocks = nullptr;
  int ok = separate_clam(picked, picked_count, &clamps, &blocks, solids, count, setup->catalogue);
  MY_free_clamp_list(&clamps);
  MY_free_clamp_list(&blocks);
  if (picked) UF_free(picked);
  return ok != 0;
}

/* The plain box of a solid when no analysis found its direction. */
bool plain_box(tag_t solid, int dist, double min[3], double max[3]) {
  return dist ? MY_solid_box_dist_method(solid, min, max) != 0 : MY_solid_box_iso(solid, min, max) != 0;
}

/* The EDM-direction face stands at an angle to every axis. */
bool burn_face_tilted(tag_t solid) {
  tag_t face = NULL_TAG;
  int dir = 0;
  double point[3], p[3], n[3];
  if (MY_get_elec_edm_dir_face(solid, &face, &dir, point) != 1 || face == NULL_TAG) return false;
  if (!MY_ask_face_mid_point_normal(face, p, n)) return false;
  for (int i = 0; i < 3; ++i)
    if (MY_equal_in_tol(1.0, MY_double_abs(n[i]), 0.005)) return false;
  return true;
}

/* Analyses one electrode into its node: the first analysis method that
   works, else the face frame, else the plain box seen from the top with a
   warning in the listing window. 0 when not even a plain box is had, or
   when an analysis met a failed read (reported): the next road would list
   the electrode by another frame. */
int analyse_node(const blank_order_setup *setup, blank_elec_node *node) {
  if (!read_input_kl_size(node)) return 0;
  elec_kl_record rec;
  static const int methods[] = {1, 2, 4};
  int found = 0;
  for (int m : methods) {
    found = setup->dist_boxes ? analy_elec_kl_data_dist(node->solid, &rec, m)
                              : analy_elec_kl_data(node->solid, &rec, m);
    if (found < 0) return 0;
    if (found) break;
  }
  double min[3], max[3];
  bool have_plain = false;
  if (!found) {
    if (!plain_box(node->solid, setup->dist_boxes, min, max)) return 0;
    have_plain = true;
  }
  if (!found || burn_face_tilted(node->solid)) {
    const int framed = analy_elec_kl_data_face_csys(node->solid, &rec);
    if (framed < 0) return 0;
    if (framed != 1) {
      if (!have_plain && !plain_box(node->solid, setup->dist_boxes, min, max)) return 0;
      memset(&rec, 0, sizeof rec);
      rec.solid = node->solid;
      rec.dir = 1;
      rec.marker = 1;
      memcpy(rec.box_min, min, sizeof min);
      memcpy(rec.box_max, max, sizeof max);
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      if (MY_read_object_name(node->solid, name) <= 0) MY_copy_text(name, sizeof name, "无");
      char line[UF_OBJ_NAME_BUFSIZE + 256];
      snprintf(line, sizeof line,
               "\n第 %d 层中(名称为: %s)的电极, 找不到基准台底面, 放电方向将设为上视图. 开料数据可能不正确，请注意!%s",
               MY_object_layer(node->solid), name, setup->warn_customer ? "(如果是使用岚拓自动化客户请特别留意)" : "");
      MY_write_listing_window(line);
    }
  }
  node->is_round = rec.is_round;
  node->round_diam = rec.round_diam;
  node->dir = rec.dir;
  memcpy(node->box_min, rec.box_min, sizeof rec.box_min);
  memcpy(node->box_max, rec.box_max, sizeof rec.box_max);
  order_blank_len_width(rec.dir, rec.box_min, rec.box_max, node->box_min, node->box_max);
  return 1;
}

blank_elec_node *new_node(tag_t solid) {
  blank_elec_node *node = (blank_elec_node *)calloc(1, sizeof(blank_elec_node));
  if (node) node->solid = solid;
  return node;
}

/* False when a number could not be read (reported): the list would carry
   an empty mould or part number for the electrode. */
bool read_belonging_numbers(blank_elec_node *list) {
  const int failed_before = MY_attribute_call_failures();
  for (blank_elec_node *n = list; n; n = n->next) {
    read_obj_string_att_sized(n->solid, "ELEC_BELONG_M_NO", n->mould_no, sizeof n->mould_no);
    read_obj_string_att_sized(n->solid, "ELEC_BELONG_MR_NO", n->part_no, sizeof n->part_no);
  }
  return MY_attribute_call_failures() == failed_before;
}

blank_elec_node *link_nodes(blank_elec_node **items, int count) {
  for (int i = 0; i < count; ++i) items[i]->next = i + 1 < count ? items[i + 1] : nullptr;
  return count ? items[0] : nullptr;
}

/* Lists the layers of unnamed solids and highlights them; true when every
   solid has a name. */
bool all_named(const tag_t *solids, int count) {
  int *layers = (int *)malloc(sizeof(int) * (count > 0 ? count : 1));
  int unnamed = 0;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    const int named = MY_read_object_name(solids[i], name);
    if (named > 0) continue;
    if (named < 0) {   // reported: not a solid without a name
      free(layers);
      return false;
    }
    UF_DISP_set_highlight(solids[i], 1);
    if (layers && unnamed < 500) layers[unnamed] = MY_object_layer(solids[i]);
    ++unnamed;
  }
  if (unnamed == 0) {
    free(layers);
    return true;
  }
  int listed = unnamed < 500 ? unnamed : 500;
  if (layers) {
    for (int i = 1; i < listed; ++i)
      for (int j = i; j > 0 && layers[j - 1] > layers[j]; --j) {
        int t = layers[j];
        layers[j] = layers[j - 1], layers[j - 1] = t;
      }
    for (int i = 0; i < listed; ++i) {
      char line[64];
      snprintf(line, sizeof line, "\n第 %d 层中的实体没有命名.", layers[i]);
      MY_write_listing_window(line);
    }
  }
  free(layers);
  MY_show_message("有实体没有命名, 请查看窗口信息.");
  return false;
}

/* The size key of a node for the size order. */
void size_key(const blank_order_setup *setup, const kl_size_table *table, const blank_elec_node *node, double key[3]) {
  double x = MY_round_to_decimals(node->box_max[0] - node->box_min[0], 2);
  double y = MY_round_to_decimals(node->box_max[1] - node->box_min[1], 2);
  double z = MY_round_to_decimals(node->box_max[2] - node->box_min[2], 2);
  const double *add = setup->allowance;
  if (setup->fit == BLANK_FIT_HEIGHT_FREE) {
    kl_table_fit(table, y, add[1], x, 2 * add[0], &key[0], &key[1]);
    key[2] = z;
  } else if (setup->fit == BLANK_FIT_LENGTH_FREE) {
    kl_table_fit(table, y, add[1], z, add[2], &key[0], &key[1]);
    key[2] = x;
  } else {
    key[0] = y, key[1] = z, key[2] = x;
  }
}

int compare_keys(const double a[3], const double b[3]) {
  for (int i = 0; i < 3; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

/* Stable insertion: a node goes after every node whose key is not larger. */
void insert_by_key(blank_elec_node **items, double (*keys)[3], int count, blank_elec_node *node, const double key[3]) {
  int at = count;
  while (at > 0 && compare_keys(keys[at - 1], key) > 0) {
    items[at] = items[at - 1];
    memcpy(keys[at], keys[at - 1], sizeof keys[0]);
    --at;
  }
  items[at] = node;
  memcpy(keys[at], key, sizeof keys[0]);
}

void free_nodes(blank_elec_node **items, int count) {
  for (int i = 0; i < count; ++i) free(items[i]);
}

}  // namespace

void sort_three_ascending(double v[3]) {
  for (int i = 0; i < 2; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (v[j] < v[i]) {
        double t = v[i];
        v[i] = v[j], v[j] = t;
      }
}

int read_input_kl_size(blank_elec_node *node) {
  const int failed_before = MY_attribute_call_failures();
  node->use_input = node->input_extra_add = 0;
  memset(node->input_size, 0, sizeof node->input_size);
  memset(node->input_real_size, 0, sizeof node->input_real_size);
  int use = 0;
  if (!read_obj_int_att(node->solid, "USE_INPUT_KL_SIZE", &use) || use != 1)
    return MY_attribute_call_failures() == failed_before;
  node->use_input = 1;
  read_obj_int_att(node->solid, "INPUT_KL_SIZE_LWH_EXTRA_ADD", &node->input_extra_add);
  static const char *const sizes[3] = {"INPUT_KL_SIZE_LEN", "INPUT_KL_SIZE_WIDTH", "INPUT_KL_SIZE_HEIGHT"};
  static const char *const reals[3] = {"INPUT_KL_REAL_SIZE_LEN", "INPUT_KL_REAL_SIZE_WIDTH", "INPUT_KL_REAL_SIZE_HEIGHT"};
  for (int i = 0; i < 3; ++i) {
    read_obj_real_att(node->solid, sizes[i], &node->input_size[i]);
    read_obj_real_att(node->solid, reals[i], &node->input_real_size[i]);
  }
  return MY_attribute_call_failures() == failed_before;
}

int separate_same_name_soli(const tag_t *solids, int count, tag_t **kept, int *kept_count, same_name_entry **same,
                            const char *catalogue) {
  *kept = nullptr, *kept_count = 0;
  int error = 0;
  tag_t *out = (tag_t *)UF_allocate_memory(sizeof(tag_t) * (count > 0 ? count : 1), &error);
  if (!out || error) {
    MY_show_catalogue_text("separate_same_name_soli_01:", catalogue);
    return 0;
  }
  same_name_entry **tail = same;
  while (*tail) tail = &(*tail)->next;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int k = -1;
    // a name that cannot be read (reported) cannot be matched: the list is
    // not made, rather than listing the solid apart from its namesakes
    int named = i > 0 ? MY_read_object_name(solids[i], name) : 0;
    for (int j = 0; named > 0 && j < n && k < 0; ++j) {
      char other[UF_OBJ_NAME_BUFSIZE];
      const int other_named = MY_read_object_name(out[j], other);
      if (other_named < 0) named = -1;
      else if (other_named > 0 && strcmp(name, other) == 0) k = j;
    }
    if (named < 0) {
      UF_free(out);
      return 0;
    }
    if (k < 0) {
      out[n++] = solids[i];
      continue;
    }
    /* The body with face axes, else with an entered size, is listed. */
    int kept_axis = 0, new_axis = 0, kept_input = 0, new_input = 0;
    const int failed_before = MY_attribute_call_failures();
    read_obj_int_att(out[k], "HAVE_SET_SOLID_FACE_AXIS", &kept_axis);
    read_obj_int_att(solids[i], "HAVE_SET_SOLID_FACE_AXIS", &new_axis);
    bool swap = false;
    if (kept_axis != 1) {
      if (new_axis == 1)
        swap = true;
      else {
        read_obj_int_att(out[k], "USE_INPUT_KL_SIZE", &kept_input);
        read_obj_int_att(solids[i], "USE_INPUT_KL_SIZE", &new_input);
        swap = new_input == 1 && kept_input != 1;
      }
    }
    // a mark that could not be read (reported) would keep the wrong body
    if (MY_attribute_call_failures() != failed_before) {
      UF_free(out);
      return 0;
    }
    tag_t aside = solids[i];
    if (swap) aside = out[k], out[k] = solids[i];
    same_name_entry *entry = (same_name_entry *)calloc(1, sizeof *entry);
    if (!entry) {
      MY_show_catalogue_text("separate_same_name_soli_01:", catalogue);
      UF_free(out);
      return 0;
    }
    MY_copy_text(entry->name, sizeof entry->name, name);
    entry->solid = aside;
    *tail = entry;
    tail = &entry->next;
  }
  *kept = out, *kept_count = n;
  return 1;
}

int single_elec_name_sor(const blank_order_setup *setup, blank_elec_node **list, int *count, same_name_entry **same) {
  *list = nullptr, *count = 0;
  static const char *const keys[] = {"single_elec_name_sor_01:", "single_elec_name_sor_02:", "single_elec_name_sor_03:"};
  char texts[3][FRAME_TEXT_BUFSIZE];
  if (!read_texts(setup->catalogue, keys, 3, texts)) return 0;
  tag_t *solids = nullptr;
  int n = 0;
  if (!pick_electrodes(setup, texts[2], &solids, &n, same)) return 0;
  if (!all_named(solids, n)) {
    if (solids) UF_free(solids);
    return 0;
  }
  /* Groups by name stem in order of first appearance; a group's nodes by
     trailing number, equal numbers in pick order. */
  node_vector nodes;
  int *group_of = (int *)calloc(n > 0 ? n : 1, sizeof(int));
  int group_count = 0;
  bool ok = group_of != nullptr;
  for (int i = 0; ok && i < n; ++i) {
    blank_elec_node *node = new_node(solids[i]);
    if (!node || !nodes.push(node)) {
      free(node);
      MY_show_message(texts[1]);
      ok = false;
      break;
    }
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int named = MY_read_object_name(solids[i], name);
    if (named < 0) {   // reported
      ok = false;
      break;
    }
    if (named == 0) {
      UF_DISP_set_highlight(solids[i], 1);
      MY_show_message(texts[0]);
      ok = false;
      break;
    }
    MY_copy_text(node->name, sizeof node->name, name);
    split_name_trailing_number(name, node->stem, sizeof node->stem, &node->number);
    int g = 0;
    while (g < i && strcmp(nodes.items[g]->stem, node->stem) != 0) ++g;
    group_of[i] = g < i ? group_of[g] : group_count++;
  }
  for (int i = 0; ok && i < n; ++i)
    if (!analyse_node(setup, nodes.items[i])) ok = false;
  if (ok) {
    /* Groups by the full name of their lowest-numbered node, letter case
       aside; then within each group by number. */
    blank_elec_node **firsts = (blank_elec_node **)calloc(group_count > 0 ? group_count : 1, sizeof(void *));
    int *order = (int *)calloc(group_count > 0 ? group_count : 1, sizeof(int));
    blank_elec_node **sorted = (blank_elec_node **)calloc(n > 0 ? n : 1, sizeof(void *));
    ok = firsts && order && sorted;
    if (!ok) MY_show_message(texts[1]);
    for (int i = 0; ok && i < n; ++i) {
      blank_elec_node *f = firsts[group_of[i]];
      if (!f || nodes.items[i]->number < f->number) firsts[group_of[i]] = nodes.items[i];
    }
    for (int g = 0; ok && g < group_count; ++g) {
      int at = g;
      while (at > 0 && strcasecmp(firsts[order[at - 1]]->name, firsts[g]->name) > 0) order[at] = order[at - 1], --at;
      order[at] = g;
    }
    int placed = 0;
    for (int k = 0; ok && k < group_count; ++k) {
      int start = placed;
      for (int i = 0; i < n; ++i) {
        if (group_of[i] != order[k]) continue;
        int at = placed++;
        while (at > start && sorted[at - 1]->number > nodes.items[i]->number) sorted[at] = sorted[at - 1], --at;
        sorted[at] = nodes.items[i];
      }
    }
    if (ok) {
      *list = link_nodes(sorted, n);
      *count = n;
      if (!read_belonging_numbers(*list)) {
        *list = nullptr, *count = 0;
        ok = false;
      }
    }
    free(firsts), free(order), free(sorted);
  }
  if (!ok) free_nodes(nodes.items, nodes.count);
  nodes.release();
  free(group_of);
  if (solids) UF_free(solids);
  return ok ? 1 : 0;
}

int single_elec_gg_sor(const blank_order_setup *setup, blank_elec_node **list, int *count, same_name_entry **same) {
  *list = nullptr, *count = 0;
  static const char *const keys[] = {"single_elec_gg_sor_01:", "single_elec_gg_sor_02:"};
  char texts[2][FRAME_TEXT_BUFSIZE];
  if (!read_texts(setup->catalogue, keys, 2, texts)) return 0;
  kl_size_table table;
  int read = setup->fit == BLANK_FIT_HEIGHT_FREE ? read_kl_yx_material(&table, setup->config_path)
                                                 : read_kl_yz_material(&table, setup->config_path);
  if (!read) return 0;
  tag_t *solids = nullptr;
  int n = 0;
  if (!pick_electrodes(setup, texts[1], &solids, &n, same)) return 0;
  blank_elec_node **items = (blank_elec_node **)calloc(n > 0 ? n : 1, sizeof(void *));
  double(*keys_of)[3] = (double(*)[3])calloc(n > 0 ? n : 1, sizeof(double[3]));
  bool ok = items && keys_of;
  if (!ok) MY_show_message(texts[0]);
  int placed = 0;
  for (int i = 0; ok && i < n; ++i) {
    blank_elec_node *node = new_node(solids[i]);
    if (!node) {
      MY_show_message(texts[0]);
      ok = false;
      break;
    }
    if (!analyse_node(setup, node)) {
      free(node);
      ok = false;
      break;
    }
    if (MY_read_object_name(solids[i], node->name) < 0) {   // reported
      free(node);
      ok = false;
      break;
    }
    double key[3];
    size_key(setup, &table, node, key);
    insert_by_key(items, keys_of, placed++, node, key);
  }
  if (ok) {
    *list = link_nodes(items, placed);
    *count = placed;
    if (!read_belonging_numbers(*list)) {
      *list = nullptr, *count = 0;
      ok = false;
    }
  }
  if (!ok && items) {
    free_nodes(items, placed);
  }
  free(items), free(keys_of);
  if (solids) UF_free(solids);
  return ok ? 1 : 0;
}

int order_by_sorted_kl_sizes(blank_elec_node **list, const single_blank_settings *settings) {
  single_blank_settings rule = *settings;
  rule.fit = BLANK_FIT_NONE;
  rule.smallest_first = 1;
  rule.round_with_rectangle = 1;
  int n = 0;
  for (blank_elec_node *p = *list; p; p = p->next) ++n;
  blank_elec_node **items = (blank_elec_node **)calloc(n > 0 ? n : 1, sizeof(void *));
  double(*keys_of)[3] = (double(*)[3])calloc(n > 0 ? n : 1, sizeof(double[3]));
  if (!items || !keys_of) {
    free(items), free(keys_of);
    MY_show_message("无法分配内存,这可能是您的计算机内存不够的原因,程式将无法执行!");
    return 0;
  }
  int placed = 0;
  for (blank_elec_node *p = *list; p; p = p->next) {
    single_blank blank;
    single_blank_size(p, &rule, &blank);
    for (int i = 0; i < 3; ++i) p->sorted_size[i] = MY_round_to_decimals(blank.size[i], 2);
    insert_by_key(items, keys_of, placed++, p, p->sorted_size);
  }
  *list = link_nodes(items, placed);
  free(items), free(keys_of);
  return 1;
}

void blank_elec_list_free(blank_elec_node **list) {
  while (*list) {
    blank_elec_node *next = (*list)->next;
    free(*list);
    *list = next;
  }
}

void same_name_list_free(same_name_entry **list) {
  while (*list) {
    same_name_entry *next = (*list)->next;
    free(*list);
    *list = next;
  }
}
