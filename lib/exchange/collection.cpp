// Sorting what the user picked for an export: clamps and base blocks set
// apart, electrodes ordered by name, their materials, and two face
// routines (the direction code of a face, the matching face on a copy).
#define UF_CALL_SOURCE exchange_call_source()

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "exchange.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace {

int has_string_att(tag_t object, const char *title) {
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  return read_obj_string_att(object, title, text);
}

// A clamp or base block entry with its box; 0 when it has none (left out
// without a message) or memory runs out; -1 when a read it needed failed
// (reported): its number, name or box would be another clamp's or none.
int add_clamp_de_struct_to_lis(tag_t solid, clamp_entry **list, int layer, const char *catalogue) {
  clamp_entry *e = static_cast<clamp_entry *>(calloc(1, sizeof *e));
  if (!e) {
    MY_show_catalogue_text("add_clamp_de_struct_to_lis_01:", catalogue);
    return 0;
  }
  const int failed_before = MY_reported_call_failures();
  read_obj_int_att(solid, "CLAMP_DE_ID", &e->clamp_id);
  read_obj_string_att_sized(solid, "CLAMP_NAME", e->clamp_name, sizeof e->clamp_name);
  e->layer = layer;
  e->solid = solid;
  int boxed = has_string_att(solid, "IS_ELEC_BOT_BLOCK")
                  ? MY_obj_box(solid, e->box_min, e->box_max)
                  : (MY_solid_box_max_faces(solid, e->box_min, e->box_max, 0) ||
                     MY_solid_box_dist_method(solid, e->box_min, e->box_max));
  if (!boxed || MY_reported_call_failures() != failed_before) {
    free(e);
    return MY_reported_call_failures() != failed_before ? -1 : 0;
  }
  clamp_entry **tail = list;
  while (*tail) tail = &(*tail)->next;
  *tail = e;
  return 1;
}

// Entries of the list with the name (without case) and number; the last one.
int matching_clamps(const clamp_entry *list, const char *name, int id, const clamp_entry **last) {
  int count = 0;
  *last = nullptr;
  for (const clamp_entry *e = list; e; e = e->next)
    if (strcasecmp(e->clamp_name, name) == 0 && e->clamp_id == id) {
      ++count;
      *last = e;
    }
  return count;
}

// A solid and its name split for ordering.
struct NamedSolid {
  tag_t solid;
  char text[UF_OBJ_NAME_BUFSIZE];
  long number;
  int group;
};

}  // namespace

int separate_clam(const tag_t *picked, int count, clamp_entry **clamps, clamp_entry **blocks, tag_t **electrodes,
                  int *electrode_count, const char *catalogue) {
  *electrodes = nullptr;
  *electrode_count = 0;
  int n = 0;
  // A mark, name or number that could not be read (reported) would export a
  // clamp as an electrode, or pair an electrode with no clamp or another's.
  const int failed_before = MY_attribute_call_failures();
  for (int i = 0; i < count; ++i) {
    int is_clamp = has_string_att(picked[i], "IS_CLAMP");
    int is_block = has_string_att(picked[i], "IS_ELEC_BOT_BLOCK");
    if (is_clamp && add_clamp_de_struct_to_lis(picked[i], clamps, MY_object_layer(picked[i]), catalogue) < 0) return 0;
    if (is_block && add_clamp_de_struct_to_lis(picked[i], blocks, MY_object_layer(picked[i]), catalogue) < 0) return 0;
    if (!is_clamp && !is_block) ++n;
  }
  if (MY_attribute_call_failures() != failed_before) return 0;
  int error = 0;
  tag_t *out = static_cast<tag_t *>(UF_allocate_memory(sizeof(tag_t) * (n > 0 ? n : 1), &error));
  if (!out || error) {
    MY_show_catalogue_text("separate_clam_01:", catalogue);
    return 0;
  }
  for (int i = 0; i < count; ++i)
    if (!has_string_att(picked[i], "IS_CLAMP") && !has_string_att(picked[i], "IS_ELEC_BOT_BLOCK"))
      out[(*electrode_count)++] = picked[i];
  if (MY_attribute_call_failures() != failed_before || *electrode_count != n) {
    UF_free(out);
    *electrode_count = 0;
    return 0;
  }
  *electrodes = out;
  return 1;
}

void MY_free_clamp_list(clamp_entry **list) {
  while (*list) {
    clamp_entry *next = (*list)->next;
    free(*list);
    *list = next;
  }
}

void MY_free_redirected_list(redirected_elec_entry **list) {
  while (*list) {
    redirected_elec_entry *next = (*list)->next;
    free(*list);
    *list = next;
  }
}

int get_clamp_and_z_blan(tag_t electrode, const clamp_entry *clamps, const clamp_entry *blocks, tag_t *clamp,
                         tag_t *block, int *clamp_box_found, double box_min[3], double box_max[3],
                         const char *catalogue) {
  *clamp = *block = NULL_TAG;
  *clamp_box_found = 0;
  char name[EXPORT_CLAMP_NAME_BUFSIZE];
  int id = 0;
  // An electrode without a clamp name or number has no clamp; one whose
  // name or number could not be read (reported) is not one without.
  const int failed_before = MY_attribute_call_failures();
  if (!read_obj_string_att_sized(electrode, "CLAMP_NAME", name, sizeof name) ||
      !read_obj_int_att(electrode, "CLAMP_DE_ID", &id))
    return MY_attribute_call_failures() == failed_before;
  const clamp_entry *last = nullptr;
  int matches = matching_clamps(clamps, name, id, &last);
  if (matches == 0) return 1;
  *clamp = last->solid;
  if (matches == 1) {
    const clamp_entry *base = nullptr;
    matching_clamps(blocks, name, id, &base);
    if (base) *block = base->solid;
    memcpy(box_min, last->box_min, sizeof(double) * 3);
    memcpy(box_max, last->box_max, sizeof(double) * 3);
    *clamp_box_found = 1;
    return 1;
  }
  char texts[4][FRAME_TEXT_BUFSIZE];
  static const char *const kKeys[] = {"get_clamp_and_z_blan_01:", "get_clamp_and_z_blan_02:",
                                      "get_clamp_and_z_blan_03:", "get_clamp_and_z_blan_04:"};
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(kKeys[i], texts[i], catalogue)) return 1;
  char elec_name[FRAME_TEXT_BUFSIZE] = "";
  if (MY_read_object_name(electrode, elec_name) <= 0) snprintf(elec_name, sizeof elec_name, "%s", texts[0]);
  char message[5 * FRAME_TEXT_BUFSIZE];
  snprintf(message, sizeof message, "%s %d %s(%s)%s", texts[1], MY_object_layer(electrode), texts[2], elec_name, texts[3]);
  MY_show_message(message);
  return 1;
}

void split_name_trailing_number(const char *name, char *text, size_t text_size, long *number) {
  size_t n = strlen(name);
  size_t digits_from = n;
  while (digits_from > 0 && name[digits_from - 1] >= '0' && name[digits_from - 1] <= '9') --digits_from;
  *number = 0;
  if (digits_from == n) {
    snprintf(text, text_size, "%s", name);
    return;
  }
  if (digits_from == 0) {
    text[0] = '\0';
    *number = strtol(name, nullptr, 10);
    return;
  }
  // The leading zeros of the number stay with the text part; a run of zeros
  // alone is no number (E00 is the text E00 and 0).
  size_t lead = digits_from;
  while (lead < n && name[lead] == '0') ++lead;
  if (lead == n) {
    snprintf(text, text_size, "%s", name);
    return;
  }
  snprintf(text, text_size, "%.*s", static_cast<int>(lead), name);
  *number = strtol(name + lead, nullptr, 10);
}

int solid_with_name_sor(const tag_t *electrodes, int count, tag_t **sorted, const char *catalogue) {
  *sorted = nullptr;
  NamedSolid *items = static_cast<NamedSolid *>(calloc(count > 0 ? count : 1, sizeof(NamedSolid)));
  if (!items) {
    MY_show_catalogue_text("solid_with_name_sor_02:", catalogue);
    return 0;
  }
  // Groups by text part, compared exactly, in the order of first appearance.
  char groups[EXPORT_NAME_GROUPS_MAX][UF_OBJ_NAME_BUFSIZE];
  int group_count = 0;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int named = MY_read_object_name(electrodes[i], name);
    if (named <= 0) {
      // a read that failed is reported: no "unnamed" message for it
      if (named == 0) UF_DISP_set_highlight(electrodes[i], 1), MY_show_catalogue_text("solid_with_name_sor_01:", catalogue);
      free(items);
      return 0;
    }
    items[i].solid = electrodes[i];
    split_name_trailing_number(name, items[i].text, sizeof items[i].text, &items[i].number);
    int g = 0;
    while (g < group_count && strcmp(groups[g], items[i].text) != 0) ++g;
    if (g == group_count) {
      if (group_count == EXPORT_NAME_GROUPS_MAX) {
        // More text parts than the table holds: refused rather than cut.
        MY_show_message("电极名称的前缀种类超过50种, 不能按名称排序!");
        free(items);
        return 0;
      }
      snprintf(groups[group_count++], UF_OBJ_NAME_BUFSIZE, "%s", items[i].text);
    }
    items[i].group = g;
  }
  // Groups ordered by text part without case, stable.
  int order[EXPORT_NAME_GROUPS_MAX];
  for (int g = 0; g < group_count; ++g) order[g] = g;
  for (int a = 1; a < group_count; ++a)
    for (int b = a; b > 0 && strcasecmp(groups[order[b - 1]], groups[order[b]]) > 0; --b) {
      int t = order[b];
      order[b] = order[b - 1];
      order[b - 1] = t;
    }
  int error = 0;
  tag_t *out = static_cast<tag_t *>(UF_allocate_memory(sizeof(tag_t) * (count > 0 ? count : 1), &error));
  if (!out || error) {
    MY_show_catalogue_text("solid_with_name_sor_02:", catalogue);
    free(items);
    return 0;
  }
  int k = 0;
  for (int gi = 0; gi < group_count; ++gi) {
    int first = k;
    for (int i = 0; i < count; ++i)
      if (items[i].group == order[gi]) out[k++] = items[i].solid;
    // Inside the group by number, stable (picking order among equals).
    for (int a = first + 1; a < k; ++a)
      for (int b = a; b > first; --b) {
        long nb = 0, na = 0;
        for (int i = 0; i < count; ++i) {
          if (items[i].solid == out[b]) nb = items[i].number;
          if (items[i].solid == out[b - 1]) na = items[i].number;
        }
        if (na <= nb) break;
        tag_t t = out[b];
        out[b] = out[b - 1];
        out[b - 1] = t;
      }
  }
  free(items);
  *sorted = out;
  return 1;
}

int confirm_elec_mat(tag_t electrode, const char *catalogue, int *copper, int *graphite) {
  *copper = *graphite = 0;
  char words[4][FRAME_TEXT_BUFSIZE];
  static const char *const kKeys[] = {"confirm_elec_mat_01:", "confirm_elec_mat_02:", "confirm_elec_mat_03:",
                                      "confirm_elec_mat_04:"};
  // without its words no material can be told (the missing text is shown)
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(kKeys[i], words[i], catalogue)) return 0;
  static const char *const kTitles[] = {"ELEC_MAT_NAME", "ELEC_R_MAT_NAME", "ELEC_M_MAT_NAME", "ELEC_F_MAT_NAME"};
  char names[4][FRAME_ATTR_TEXT_BUFSIZE];
  int any = 0;
  const int failed_before = MY_attribute_call_failures();
  for (int i = 0; i < 4; ++i) {
    names[i][0] = '\0';
    read_obj_string_att(electrode, kTitles[i], names[i]);
    if (names[i][0]) any = 1;
  }
  // The density list's first material stands only for an electrode that
  // names none: one whose names could not be read (reported) would go to
  // that material's folder.
  if (MY_attribute_call_failures() != failed_before) return 0;
  if (!any) {
    material_entry *head = nullptr;
    if (read_mat_densit(&head) && head) snprintf(names[0], sizeof names[0], "%s", head->name);
    while (head) {
      material_entry *next = head->next;
      free(head);
      head = next;
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (!names[i][0]) continue;
    if (words[0][0] && strstr(names[i], words[0])) *copper = 1;
    for (int w = 1; w < 4; ++w)
      if (words[w][0] && strstr(names[i], words[w])) *graphite = 1;
  }
  return 1;
}

int find_copy_face(tag_t face, tag_t copy, tag_t *match) {
  *match = NULL_TAG;
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0) return 0;
  uf_list_p_t edges = nullptr;
  int edge_count = 0;
  // a list that cannot be read is no match, said (a face of another edge
  // count, or none, would take the colour)
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) != 0 || UF_CALL(UF_MODL_ask_list_count(edges, &edge_count)) != 0) {
    UF_MODL_delete_list(&edges);
    return 0;
  }
  UF_MODL_delete_list(&edges);
  double min[3], max[3];
  if (!MY_face_box_edge(face, min, max)) return 0;
  uf_list_p_t faces = nullptr;
  if (UF_CALL(UF_MODL_ask_body_faces(copy, &faces)) != 0) return 0;
  int count = 0, whole = UF_CALL(UF_MODL_ask_list_count(faces, &count)) == 0;
  for (int i = 0; whole && i < count && *match == NULL_TAG; ++i) {
    tag_t f = NULL_TAG;
    int t = 0, n = 0;
    whole = UF_CALL(UF_MODL_ask_list_item(faces, i, &f)) == 0 && UF_CALL(UF_MODL_ask_face_type(f, &t)) == 0;
    if (!whole || t != type) continue;
    uf_list_p_t fe = nullptr;
    whole = UF_CALL(UF_MODL_ask_face_edges(f, &fe)) == 0 && UF_CALL(UF_MODL_ask_list_count(fe, &n)) == 0;
    UF_MODL_delete_list(&fe);
    if (!whole || n != edge_count) continue;
    double a[3], b[3];
    if (!MY_face_box_edge(f, a, b)) continue;
    int same = 1;
    for (int k = 0; k < 3; ++k)
      if (!MY_equal_in_tol(min[k], a[k], 0.01) || !MY_equal_in_tol(max[k], b[k], 0.01)) same = 0;
    if (same) *match = f;
  }
  UF_MODL_delete_list(&faces);
  if (!whole) *match = NULL_TAG;
  return *match != NULL_TAG;
}

int init_elec_node(tag_t solid, spark_layout_record *rec) {
  double min[3], max[3];
  if (!MY_solid_box_dist_method(solid, min, max)) return 0;
  spark_layout_record *next = rec->next;
  MY_init_elec_pw_data(rec);
  rec->next = next;
  rec->elec_tag = solid;
  rec->elec_dir = 1;
  rec->chamfer_corner = 0;
  for (int k = 0; k < 3; ++k) {
    rec->elec_box_min[k] = min[k];
    rec->elec_box_max[k] = max[k];
    rec->elec_center[k] = rec->elec_point[k] = (min[k] + max[k]) / 2;
  }
  return 1;
}

spark_layout_record *find_elec_node(spark_layout_record *list, tag_t solid) {
  for (; list; list = list->next)
    if (list->elec_tag == solid) return list;
  return nullptr;
}

void free_elec_list(spark_layout_record **list) {
  while (*list) {
    spark_layout_record *next = (*list)->next;
    free(*list);
    *list = next;
  }
}

int remove_same_nam_plain(tag_t **solids, int *count, const char *prompt, const char *catalogue) {
  tag_t *picked = nullptr;
  int n = 0;
  *solids = nullptr;
  *count = 0;
  if (!MY_select_solids(&picked, &n, prompt)) return 0;
  int error = 0;
  tag_t *kept = static_cast<tag_t *>(UF_allocate_memory(sizeof(tag_t) * (n > 0 ? n : 1), &error));
  if (!kept || error) {
    UF_free(picked);
    MY_show_catalogue_text("remove_same_nam_01:", catalogue);
    return 0;
  }
  int k = 0;
  for (int i = 0; i < n; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // A name that cannot be read (reported) cannot be matched with its
    // namesakes: the pick is refused rather than exporting a body twice.
    int named = MY_read_object_name(picked[i], name);
    int repeat = -1;
    for (int j = 0; named > 0 && j < k && repeat < 0; ++j) {
      char other[UF_OBJ_NAME_BUFSIZE] = "";
      const int other_named = MY_read_object_name(kept[j], other);
      if (other_named < 0) named = -1;
      else if (other_named > 0 && strcmp(name, other) == 0) repeat = j;
    }
    if (named < 0) {
      UF_free(picked);
      UF_free(kept);
      return 0;
    }
    if (named == 0) {
      kept[k++] = picked[i];
      continue;
    }
    if (repeat < 0) {
      kept[k++] = picked[i];
      continue;
    }
    // Of two bodies with one name the one with the marked axis, else the
    // one with the entered blank size, is kept.
    int kept_axis = 0, pick_axis = 0, kept_size = 0, pick_size = 0;
    const int failed_before = MY_attribute_call_failures();
    read_obj_int_att(kept[repeat], "HAVE_SET_SOLID_FACE_AXIS", &kept_axis);
    read_obj_int_att(picked[i], "HAVE_SET_SOLID_FACE_AXIS", &pick_axis);
    read_obj_int_att(kept[repeat], "USE_INPUT_KL_SIZE", &kept_size);
    read_obj_int_att(picked[i], "USE_INPUT_KL_SIZE", &pick_size);
    // a mark that could not be read (reported) would keep the wrong body
    if (MY_attribute_call_failures() != failed_before) {
      UF_free(picked);
      UF_free(kept);
      return 0;
    }
    if (kept_axis != 1 && pick_axis == 1)
      kept[repeat] = picked[i];
    else if (kept_axis != 1 && pick_axis != 1 && kept_size != 1 && pick_size == 1)
      kept[repeat] = picked[i];
  }
  UF_free(picked);
  *solids = kept;
  *count = k;
  return 1;
}

int MY_y_strip_starts(const double *sorted_y, int count, double tol, double *starts, int max_starts) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    int near_one = 0;
    for (int j = 0; j < n && !near_one; ++j) near_one = MY_equal_in_tol(starts[j], sorted_y[i], tol);
    if (!near_one) {
      if (n == max_starts) return n;
      starts[n++] = sorted_y[i];
    }
  }
  return n;
}
