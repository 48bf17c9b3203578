/* Drafting-preference helpers shared by the sheet's note and label builders
   (sheet_notes.cpp, sheet_labels.cpp, sheet_manual_notes.cpp), and the two
   readers of electrode data they share. Not for other callers. */
#ifndef KX_SHEET_NOTES_INTERNAL_H
#define KX_SHEET_NOTES_INTERNAL_H

#include "geomlib.h"
#include "uf_drf.h"

namespace sheet_note_prefs {

/* The caller's drafting and lettering preferences, as a builder found them. */
struct SavedPrefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  char diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  UF_DRF_lettering_preferences_t lettering;
  bool saved;
};

struct IntPref { int index, value; };
struct RealPref { int index; double value; };

/* Reads the preferences into *p; false (p->saved false) when they cannot be
   read, and then restore_prefs and set_working_prefs do nothing. */
bool save_prefs(SavedPrefs *p);
/* Sets the saved preferences again. */
void restore_prefs(SavedPrefs *p);
/* Sets the saved values with the given indices changed; sizes 5 and 28 get
   3.175 and 1.2 when below 0.01, and the text angle becomes 0. */
void set_working_prefs(const SavedPrefs &saved, const IntPref *ints, int int_count, const RealPref *reals,
                       int real_count);
/* Changes one preference of those in force: the note text size (mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE]),
   the note alignment (mpi[UF_DRF_MPI_TEXT_ALIGNMENT]); the general lettering (size, spacing,
   aspect ratio, upright). */
void set_text_size(double size);
void set_alignment(int alignment);
void set_lettering(double size, double spacing, double aspect);

}  // namespace sheet_note_prefs



#endif
