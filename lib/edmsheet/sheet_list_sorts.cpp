/* The orders in which a sheet numbers its electrodes: by drawn place in the
   insert view, grouped by chamfer quadrant. The sort is the exchange sort
   the sheets have always used (not stable): ties keep whatever order the
   exchanges left, and users compare sheets made before and after. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <new>
#include <vector>

#include "my_func.h"
#include "sheet_context.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_view.h"

namespace {

struct SortEntry {
  elec_edm_record *elec;
  double x, y;
};

enum Pass { X_ASCENDING, Y_DESCENDING };

/* The record's drawn point: its touch point when set, else its EDM point;
   its model X and Y on a sheet that has no insert view to draw it. Rounded
   to the 3 decimals the sheets give positions in, so that sites drawn at
   one place compare equal however the part and its frame were turned. */
SortEntry drawn_entry(elec_edm_record *elec, tag_t view) {
  const double *point = elec->have_att_side_pt ? elec->att_side_pt : elec->elec_point;
  double drawn[2] = {point[0], point[1]};
  if (view != NULL_TAG && UF_CALL(UF_VIEW_map_model_to_drawing(view, point, drawn)) != 0) {
    drawn[0] = point[0];
    drawn[1] = point[1];
  }
  SortEntry e = {elec, MY_round_to_decimals(drawn[0], 3), MY_round_to_decimals(drawn[1], 3)};
  return e;
}

void exchange_sort(std::vector<SortEntry> &entries, Pass pass) {
  size_t n = entries.size();
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      bool before = pass == X_ASCENDING ? entries[i].x > entries[j].x : entries[j].y > entries[i].y;
      if (before) std::swap(entries[i], entries[j]);
    }
}

int count_entries(elec_edm_record *elecs[]) {
  int n = 0;
  while (n < SHEET_TABLE_ELEC_MAX && elecs[n]) ++n;
  return n;
}

/* Sorts with the given groups and passes and writes the records back with
   consecutive indexes on the layer. */
int sort_sheet_elecs(elec_edm_record *elecs[], tag_t view, bool by_quadrant, const Pass *passes, int pass_count,
                     const char *memory_key) {
  int n = count_entries(elecs);
  if (n < 2) return 1;
  const int first_index = elecs[0]->layer_info[2];
  try {
    std::vector<std::vector<SortEntry>> groups(by_quadrant ? 4 : 1);
    for (int i = 0; i < n; ++i) {
      int q = elecs[i]->chamfer_quadrant;
      size_t group = by_quadrant && q >= 2 && q <= 4 ? static_cast<size_t>(q - 1) : 0;
      groups[group].push_back(drawn_entry(elecs[i], view));
    }
    int at = 0;
    for (auto &group : groups) {
      for (int p = 0; p < pass_count; ++p) exchange_sort(group, passes[p]);
      for (const SortEntry &e : group) {
        elecs[at] = e.elec;
        elecs[at]->layer_info[2] = first_index + at;
        ++at;
      }
    }
  } catch (const std::bad_alloc &) {
    MY_show_catalogue_text(memory_key, sheet_catalogue());
    return 0;
  }
  return 1;
}

}  // namespace

int sheet_elec_dis_site_sor(elec_edm_record *elecs[], tag_t view) {
  const Pass passes[] = {X_ASCENDING, Y_DESCENDING};
  return sort_sheet_elecs(elecs, view, true, passes, 2, "elec_dis_site_sor_01:");
}

int sheet_elec_data_left_to_right_sor(elec_edm_record *elecs[], tag_t view) {
  const Pass passes[] = {X_ASCENDING};
  return sort_sheet_elecs(elecs, view, false, passes, 1, "elec_data_left_to_right_sor_01:");
}

int sheet_elec_data_top_to_bottom_sor(elec_edm_record *elecs[], tag_t view) {
  const Pass passes[] = {Y_DESCENDING};
  return sort_sheet_elecs(elecs, view, false, passes, 1, "elec_data_top_to_bottom_sor_01:");
}
