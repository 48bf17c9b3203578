/* The blank lists' shared routines: electrodes grouped into strips (one
   blank each) by layer or by rows along Y, the row a box centre belongs
   to, and the drafting text font of the lists' notes. The strip export and
   the layout's re-spacing use the same division with their own tolerance
   and catalogue.
   Routines answer 1 for success and 0 for failure; problems they find are
   shown from the caller's catalogue, and the caller decides what follows. */
#ifndef KX_BLANKLIB_H
#define KX_BLANKLIB_H

#include "uf_defs.h"

KX_BEGIN_C

/* One strip: its bodies in strip order, in host memory (UF_free). */
typedef struct blank_strip {
  tag_t *solids;
  int count;
} blank_strip;

/* The strips of a run in forming order; grows as strips are added.
   Start from all zeros; release with blank_strip_table_free. */
typedef struct blank_strip_table {
  blank_strip *strips;
  int count;
  int capacity;
} blank_strip_table;

/* What the caller brings to a division: its catalogue (keys
   with_layer_divi_grou_01: and _02:, with_y_axis_divi_grou_01: to _04:)
   and its Y-row tolerance in mm (bounds included). */
typedef struct strip_division_setup {
  const char *catalogue;
  double y_tol;
} strip_division_setup;

/* Appends a copy of the bodies as one strip; 0 after the catalogue's
   memory_key text when there is no memory (the table unchanged). */
int blank_strip_add(blank_strip_table *table, const tag_t *solids, int count, const char *catalogue,
                    const char *memory_key);

/* Releases every strip's bodies and the table; the table is empty after. */
void blank_strip_table_free(blank_strip_table *table);

/* One pick of solids becomes one strip per layer, layers ascending, the
   bodies of a layer in pick order. 0 when the pick is cancelled or memory
   runs out (strips formed so far stay in the table). */
int with_layer_divi_grou(const strip_division_setup *setup, blank_strip_table *table);

/* One pick of solids becomes strips by rows along Y: box centres in Y
   ordered (equal centres keep the pick order), a row starts at each centre
   farther than the tolerance from every earlier start, and each body joins
   the first row whose start is within the tolerance, so none is in two
   strips. 0 when the pick is cancelled, a box cannot be measured or memory
   runs out. */
int with_y_axis_divi_grou(const strip_division_setup *setup, blank_strip_table *table);

/* The first of the row starts within tol of the centre y, or -1. */
int blank_row_of_centre(const double *starts, int start_count, double y, double tol);

/* The chosen font menu entry's font becomes the drafting text font; entry
   0 leaves the preferences as they are. The caller restores them at the
   end of its run. */
void set_drf_text_font(int entry, int font);

KX_END_C

#endif
