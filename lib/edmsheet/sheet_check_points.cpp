/* What the sheet's notes read of an electrode: its materials grouped by
   kind, and the inspection points stored on its solid. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sheet_steps.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_ui.h"

namespace {

/* The check-point name of an attribute title: "CHECK_PT_<name>_X" of at
   least 13 bytes, not a normal (NORM); false for any other title. */
bool check_point_name_of_title(const char *title, char name[SHEET_CHECK_POINT_NAME_SIZE]) {
  // Only the X title counts, so a point with X, Y and Z attributes is listed once. The prefix is 9
  // bytes, so "CHECK_PT_P1_X" (13) passes, while "CHECK_PT_A_X" (12) is refused.
  static const char kPrefix[] = "CHECK_PT_";
  size_t length = std::strlen(title);
  if (length < 13 || title[length - 1] != 'X') return false;
  if (std::strstr(title, "NORM") || std::strstr(title, "norm")) return false;
  if (std::strncmp(title, kPrefix, sizeof kPrefix - 1) != 0) return false;
  const char *from = title + sizeof kPrefix - 1;
  const char *end = std::strchr(from, '_');
  if (!end) return false;
  size_t n = static_cast<size_t>(end - from);
  if (n >= SHEET_CHECK_POINT_NAME_SIZE) n = SHEET_CHECK_POINT_NAME_SIZE - 1;
  std::memcpy(name, from, n);
  name[n] = '\0';
  return true;
}

/* Inserts the node after every node whose name is not greater. */
void insert_by_name(sheet_check_point **head, sheet_check_point *node) {
  // Walks the links rather than the nodes, so an empty list and a new first node need no special
  // case. Equal names keep their order of arrival; the order is by bytes, so "P10" comes before
  // "P2".
  sheet_check_point **at = head;
  while (*at && std::strcmp((*at)->name, node->name) <= 0) at = &(*at)->next;
  node->next = *at;
  *at = node;
}

/* The material of a kind: its own text, else the general one. */
const char *kind_material(const char *own, const char *general) { return own[0] ? own : general; }

/* Adds the kind's count to the entry of its material, or a new entry. */
void add_material_kind(const char *material, int kind, int number, sheet_material_entry entries[3], int *count) {
  int found = -1;
  for (int i = 0; i < *count && found < 0; ++i)
    if (std::strcmp(entries[i].text, material) == 0) found = i;
  if (found < 0) {
    if (*count >= 3) return;
    found = (*count)++;
    MY_copy_text(entries[found].text, sizeof entries[found].text, material);
  }
  // The index is the kind: 0 rough, 1 middle, 2 finish. The number is set, not summed, which holds
  // because the caller passes each kind at most once.
  int *counts[3] = {&entries[found].rough_count, &entries[found].middle_count, &entries[found].finish_count};
  *counts[kind] = number;
}

}  // namespace

// The caller provides room for three entries, one for each kind at most. With rough 2 and finish 1
// both falling back on the general material, one entry results with counts 2, 0, 1 and the return
// is 1. A kind whose number is zero or less adds nothing.
int pick_info_note_texts(const spark_attr_record *rec, sheet_material_entry entries[3], int *count) {
  std::memset(entries, 0, 3 * sizeof *entries);
  int n = 0;
  if (rec->rough_number > 0) add_material_kind(kind_material(rec->r_mat_name, rec->mat_name), 0, rec->rough_number, entries, &n);
  if (rec->middle_number > 0)
    add_material_kind(kind_material(rec->m_mat_name, rec->mat_name), 1, rec->middle_number, entries, &n);
  if (rec->finish_number > 0)
    add_material_kind(kind_material(rec->f_mat_name, rec->mat_name), 2, rec->finish_number, entries, &n);
  if (count) *count = n;
  return n;
}

// Returns 1 with a list the caller releases through free_check_point_list, or with null when no
// title matches. A missing coordinate still returns 1; 0 means a message text could not be read,
// and the head then stays null.
int get_solid_check_point_dat(tag_t solid, sheet_check_point **head) {
  *head = nullptr;
  sheet_check_point *list = nullptr;
  int index = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t value;
  for (;;) {
    // The index starts at 0 and carries the position between calls; back at 0 it marks the end of
    // the attributes.
    if (UF_CALL(UF_ATTR_cycle(solid, &index, UF_ATTR_real, title, &value)) != 0 || index == 0) break;
    char name[SHEET_CHECK_POINT_NAME_SIZE];
    if (!check_point_name_of_title(title, name)) continue;
    sheet_check_point *node = static_cast<sheet_check_point *>(std::calloc(1, sizeof *node));
    if (!node) break;
    std::memcpy(node->name, name, sizeof name);
    insert_by_name(&list, node);
  }
  static const char *const kMissingKeys[3] = {"get_solid_check_point_dat_01:", "get_solid_check_point_dat_02:",
                                              "get_solid_check_point_dat_03:"};
  static const char kAxes[3] = {'X', 'Y', 'Z'};
  // The coordinates are read by title once the list is sorted, so messages appear in name order.
  for (sheet_check_point *node = list; node; node = node->next) {
    node->complete = 1;
    for (int i = 0; i < 3; ++i) {
      char coordinate[UF_ATTR_MAX_TITLE_LEN + 1];
      std::snprintf(coordinate, sizeof coordinate, "CHECK_PT_%s_%c", node->name, kAxes[i]);
      if (read_obj_real_att(solid, coordinate, &node->point[i])) continue;
      // The loop goes on after a gap, so a point lacking Y and Z gets two messages and keeps its
      // X.
      node->point[i] = SHEET_CHECK_POINT_MISSING;
      node->complete = 0;
      char text[FRAME_TEXT_BUFSIZE];
      if (!read_lang_text(kMissingKeys[i], text, sheet_catalogue())) {
        free_check_point_list(list);
        return 0;
      }
      char message[SHEET_CHECK_POINT_NAME_SIZE + FRAME_TEXT_BUFSIZE + 2];
      std::snprintf(message, sizeof message, "%s %s", node->name, text);
      uc1601(message, 1);
    }
  }
  *head = list;
  return 1;
}

void free_check_point_list(sheet_check_point *head) {
  while (head) {
    // The link is read before the node is freed, since it lies inside that node.
    sheet_check_point *next = head->next;
    std::free(head);
    head = next;
  }
}

int count_list_nodes(const sheet_check_point *head, int *count) {
  int n = 0;
  for (; head; head = head->next) ++n;
  if (count) *count = n;
  return n;
}
