/* Electrode data the sheet's notes read: the materials of the rough, middle
   and finish electrodes grouped for the information note, and the
   inspection points stored on a solid. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "probe_points.h"
#include "sheet_notes_internal.h"
#include "sheet_run.h"
#include "uf.h"
#include "uf_attr.h"

int pick_info_note_texts(const spark_attr_record *rec, info_material_entry entries[3]) {
  std::memset(entries, 0, 3 * sizeof entries[0]);
  int count = 0;
  // kind's count, its own material, the entry field of its count
  struct Kind { int number; const char *material; int info_material_entry::*field; };
  const Kind kinds[3] = {{rec->rough_number, rec->r_mat_name, &info_material_entry::rough_count},
                         {rec->middle_number, rec->m_mat_name, &info_material_entry::middle_count},
                         {rec->finish_number, rec->f_mat_name, &info_material_entry::finish_count}};
  for (const Kind &k : kinds) {
    if (k.number <= 0) continue;
    const char *material = k.material[0] ? k.material : rec->mat_name;
    info_material_entry *entry = nullptr;
    for (int i = 0; i < count && !entry; ++i)
      if (std::strcmp(entries[i].material, material) == 0) entry = &entries[i];
    if (!entry) {
      entry = &entries[count++];
      MY_copy_text(entry->material, sizeof entry->material, material);
    }
    entry->*k.field = k.number;
  }
  return count;
}

int get_solid_check_point_dat(tag_t solid, sheet_check_point **points, int *count) {
  *points = nullptr;
  *count = 0;
  std::vector<sheet_check_point> found;
  int index = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t value;
  for (;;) {
    if (UF_CALL(UF_ATTR_cycle(solid, &index, UF_ATTR_real, title, &value)) != 0 || index == 0) break;
    sheet_check_point p{};
    if (!check_point_name_of_title(title, p.name)) continue;
    // Ordered by name, a new name after equal ones.
    size_t at = found.size();
    while (at > 0 && std::strcmp(found[at - 1].name, p.name) > 0) --at;
    found.insert(found.begin() + static_cast<long>(at), p);
  }
  static const char *const kMissing[3] = {"get_solid_check_point_dat_01:", "get_solid_check_point_dat_02:",
                                          "get_solid_check_point_dat_03:"};
  static const char *const kAxis[3] = {"X", "Y", "Z"};
  for (sheet_check_point &p : found) {
    p.valid = 1;
    for (int i = 0; i < 3; ++i) {
      char coordinate[UF_ATTR_MAX_TITLE_LEN + 1];
      std::snprintf(coordinate, sizeof coordinate, "CHECK_PT_%s_%s", p.name, kAxis[i]);
      if (read_obj_real_att(solid, coordinate, &p.point[i]) == 1) continue;
      p.point[i] = CHECK_POINT_MISSING;
      p.valid = 0;
      char text[FRAME_TEXT_BUFSIZE];
      if (!read_lang_text(kMissing[i], text, SHEET_CATALOGUE)) return 0;
      char message[sizeof p.name + FRAME_TEXT_BUFSIZE + 2];
      std::snprintf(message, sizeof message, "%s %s", p.name, text);
      uc1601(message, 1);
    }
  }
  if (found.empty()) return 1;
  *points = static_cast<sheet_check_point *>(std::malloc(found.size() * sizeof found[0]));
  if (!*points) return 0;
  std::memcpy(*points, found.data(), found.size() * sizeof found[0]);
  *count = static_cast<int>(found.size());
  return 1;
}
