// The drafting preference sets against the lists of the drawings they serve:
// each set, written into arrays of markers, must give exactly the listed
// entries (in NX's numbering, written out here as numbers) and leave every
// other entry as the part had it. Entries a command takes from its dialog
// or configuration are set by the command after the table: they are not in
// the set.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "drafting_prefs.h"
#include "uf_drf.h"

namespace {

struct Entry {
  char kind;  // 'i' integer, 'r' real, 'u' real set only below `below`
  int index;
  double value;
  double below;
};

struct Listed {
  const MY_drf_pref_set* set;
  std::vector<Entry> entries;
};

std::vector<Entry> threes(std::initializer_list<int> indexes) {
  std::vector<Entry> out;
  for (int i : indexes) out.push_back({'i', i, 3, 0});
  return out;
}

std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Entry> kArrows = {{'u', 5, 3.175, 0.01}, {'u', 28, 1.2, 0.01}};

std::vector<Listed> listed_sets() {
  return {
      {&MY_drf_check_sheet_first_drawing,
       std::vector<Entry>{{'i', 3, 2, 0}, {'i', 9, 2, 0}, {'i', 13, 1, 0}, {'i', 16, 1, 0}, {'i', 27, 3, 0},
                          {'i', 28, 3, 0}, {'i', 30, 5, 0}, {'i', 90, 1, 0}, {'r', 32, 3.175, 0}, {'r', 33, 1.0, 0},
                          {'r', 34, 1.0, 0}, {'r', 44, 3.175, 0}, {'u', 9, 3.0, 0.02}} +
           threes({43, 46, 49, 52, 55, 58, 61, 64, 66, 68, 71, 74, 77, 80, 83, 86, 89})},
      {&MY_drf_sheet_default_arrows, kArrows},
      {&MY_drf_check_sheet_run,
       std::vector<Entry>{{'i', 3, 2, 0}, {'i', 9, 2, 0}, {'i', 13, 1, 0}, {'i', 16, 1, 0}, {'i', 30, 5, 0},
                          {'i', 90, 0, 0}, {'r', 32, 3.175, 0}, {'r', 33, 1.0, 0}, {'r', 34, 1.0, 0},
                          {'r', 44, 3.175, 0}} +
           kArrows},
      {&MY_drf_check_sheet_notes,
       {{'i', 3, 2, 0}, {'i', 9, 2, 0}, {'i', 30, 5, 0}, {'i', 90, 0, 0}, {'r', 32, 3.175, 0}, {'r', 33, 1.0, 0},
        {'r', 34, 1.0, 0}, {'r', 44, 3.175, 0}, {'r', 45, 0.85, 0}}},
      // real 32 is 4.0, or 3.0 on the wire-cut sheet: the caller's
      {&MY_drf_check_sheet_size_dims,
       {{'i', 3, 2, 0}, {'i', 7, 1, 0}, {'i', 9, 3, 0}, {'i', 16, 1, 0}, {'i', 30, 5, 0}, {'i', 90, 0, 0},
        {'r', 33, 0.75, 0}, {'r', 34, 0.3, 0}}},
      // integers 1 and 30 by the label's column, real 44 the dialog's size: the caller's
      {&MY_drf_check_sheet_labels, {{'i', 7, 1, 0}, {'i', 9, 3, 0}, {'r', 45, 0.6, 0}, {'r', 47, 0.65, 0}}},
      // real 44 the dialog's size: the caller's
      {&MY_drf_wire_sheet_gap_notes,
       std::vector<Entry>{{'i', 3, 2, 0}, {'i', 9, 2, 0}, {'i', 30, 5, 0}, {'i', 90, 1, 0}, {'r', 32, 3.175, 0},
                          {'r', 33, 1.0, 0}, {'r', 34, 1.0, 0}, {'r', 45, 0.7, 0}} +
           kArrows},
      {&MY_drf_chart_run,
       std::vector<Entry>{{'i', 3, 2, 0}, {'i', 9, 2, 0}, {'i', 13, 1, 0}, {'i', 16, 1, 0}, {'i', 30, 5, 0},
                          {'i', 90, 1, 0}, {'r', 32, 3.175, 0}, {'r', 33, 1.0, 0}, {'r', 34, 1.0, 0},
                          {'r', 44, 3.175, 0}} +
           kArrows},
      {&MY_drf_chart_kept, {{'i', 3, 2, 0}, {'i', 16, 1, 0}}},
      // real 44 the configured size: the caller's
      {&MY_drf_chart_sphere_note,
       std::vector<Entry>{{'i', 30, 5, 0}, {'r', 33, 1.0, 0}, {'r', 34, 1.0, 0}, {'r', 45, 0.7, 0}} + kArrows},
      {&MY_drf_chart_blockfont, {{'i', 79, 1, 0}, {'i', 82, 1, 0}, {'i', 85, 1, 0}, {'i', 88, 1, 0}}},
      // integer 90 by the configuration: the caller's
      {&MY_drf_prog_edition_sheet,
       std::vector<Entry>{{'i', 3, 2, 0}, {'i', 6, 1, 0}, {'i', 9, 2, 0}, {'i', 13, 1, 0}, {'i', 16, 1, 0},
                          {'i', 30, 5, 0}, {'r', 32, 3.175, 0}, {'r', 33, 1.0, 0}, {'r', 34, 1.0, 0},
                          {'r', 44, 3.175, 0}} +
           kArrows},
      // real 34, the line spacing, the caller's
      {&MY_drf_prog_ordinates,
       {{'i', 3, 2, 0}, {'i', 7, 1, 0}, {'i', 9, 3, 0}, {'i', 16, 1, 0}, {'r', 32, 2.8, 0}, {'r', 33, 0.75, 0}}},
      {&MY_drf_prog_size_dims,
       {{'i', 3, 2, 0}, {'i', 7, 1, 0}, {'i', 9, 3, 0}, {'i', 16, 1, 0}, {'i', 30, 5, 0}, {'r', 32, 2.8, 0},
        {'r', 33, 0.75, 0}, {'r', 34, 0.3, 0}}},
      // integer 3, integer 90 and real 32 the caller's
      {&MY_drf_sheet_ordinates,
       std::vector<Entry>{{'i', 7, 1, 0}, {'i', 9, 3, 0}, {'i', 16, 1, 0}, {'r', 33, 0.75, 0}, {'r', 34, 0.2, 0}} +
           kArrows},
      // integer 3 configured, integer 6 by the number's frame: the caller's
      {&MY_drf_sheet_height_dims,
       std::vector<Entry>{{'i', 9, 3, 0}, {'i', 30, 2, 0}, {'i', 90, 0, 0}, {'r', 32, 3.175, 0}, {'r', 33, 0.75, 0},
                          {'r', 34, 0.1, 0}, {'r', 44, 3.175, 0}} +
           kArrows},
      // integers 3 and 90 configured: the caller's; the arrow length only where the part has none
      {&MY_drf_sheet_slope_angles,
       std::vector<Entry>{{'i', 7, 1, 0}, {'i', 9, 3, 0}, {'i', 15, 1, 0}, {'i', 16, 1, 0}, {'r', 32, 3.5, 0},
                          {'r', 33, 0.75, 0}, {'r', 34, 0.2, 0}} +
           kArrows},
      // integer 3 the caller's (2 on the offset dimensions)
      {&MY_drf_sheet_check_dims,
       std::vector<Entry>{{'i', 7, 1, 0}, {'i', 9, 3, 0}, {'i', 16, 1, 0}, {'i', 30, 5, 0}, {'i', 90, 1, 0},
                          {'r', 32, 2.8, 0}, {'r', 33, 0.75, 0}, {'r', 34, 0.3, 0}} +
           kArrows},
      {&MY_drf_sheet_insert_labels,
       {{'i', 1, 1, 0}, {'i', 16, 1, 0}, {'r', 5, 2.8, 0}, {'r', 27, 20.0, 0}, {'u', 28, 1.2, 0.01}}},
  };
}

// Applies the set over markers (the part's values: `part_real` for every real)
// and compares every entry of both arrays with the list.
void expect_exactly(const Listed& l, double part_real) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  for (int i = 0; i < UF_DRF_NUM_INT_PREFS; ++i) mpi[i] = -7000 - i;
  for (int i = 0; i < UF_DRF_NUM_REAL_PREFS; ++i) mpr[i] = part_real;
  MY_drf_apply_prefs(l.set, mpi, mpr);
  std::vector<int> want_i(UF_DRF_NUM_INT_PREFS);
  std::vector<double> want_r(UF_DRF_NUM_REAL_PREFS, part_real);
  for (int i = 0; i < UF_DRF_NUM_INT_PREFS; ++i) want_i[i] = -7000 - i;
  for (const Entry& e : l.entries) {
    if (e.kind == 'i') want_i[e.index] = (int)e.value;
    if (e.kind == 'r' || (e.kind == 'u' && part_real < e.below)) want_r[e.index] = e.value;
  }
  for (int i = 0; i < UF_DRF_NUM_INT_PREFS; ++i) EXPECT_EQ(mpi[i], want_i[i]) << l.set->name << ": integer " << i;
  for (int i = 0; i < UF_DRF_NUM_REAL_PREFS; ++i)
    EXPECT_EQ(mpr[i], want_r[i]) << l.set->name << ": real " << i << " over a part value " << part_real;
}

TEST(DraftingPrefs, EachSetGivesExactlyItsList) {
  for (const Listed& l : listed_sets()) {
    expect_exactly(l, 0.0);    // a part without arrows or gaps gets the set's
    expect_exactly(l, 0.015);  // between the two thresholds: only the gap's applies
    expect_exactly(l, 5.0);    // a part with its own keeps them
  }
}

TEST(DraftingPrefs, ARowOutsideItsArrayIsPassedOver) {
  const MY_drf_pref rows[] = {{MY_DRF_INT, UF_DRF_NUM_INT_PREFS, 1, 0},
                              {MY_DRF_REAL, -1, 1, 0},
                              {MY_DRF_REAL_UNSET, UF_DRF_NUM_REAL_PREFS, 1, 10},
                              {MY_DRF_INT, 0, 4, 0}};
  const MY_drf_pref_set set = {"out of range", rows, 4};
  // One entry more on each side, to see that nothing beyond the arrays moves.
  int mpi[UF_DRF_NUM_INT_PREFS + 1] = {0};
  double mpr[UF_DRF_NUM_REAL_PREFS + 2] = {0};
  MY_drf_apply_prefs(&set, mpi, mpr + 1);
  EXPECT_EQ(mpi[0], 4);
  EXPECT_EQ(mpi[UF_DRF_NUM_INT_PREFS], 0);
  EXPECT_EQ(mpr[0], 0.0);
  EXPECT_EQ(mpr[UF_DRF_NUM_REAL_PREFS + 1], 0.0);
}

}  // namespace
