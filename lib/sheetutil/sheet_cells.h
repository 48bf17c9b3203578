/* The notes and framed list cells of the overview and placement drawings,
   and the electrode texts they write (spark gaps and counts, material). */
#ifndef KX_SHEETUTIL_SHEET_CELLS_H
#define KX_SHEETUTIL_SHEET_CELLS_H

#include <stddef.h>

#include "geomlib.h"
#include "sheet_library.h"
#include "uf_drf.h"

/* The lettering in force when it was made, put back when it goes. */
struct lettering_guard {
  UF_DRF_lettering_preferences_t saved{};
  bool have = false;
  lettering_guard();
  ~lettering_guard();
  lettering_guard(const lettering_guard &) = delete;
  lettering_guard &operator=(const lettering_guard &) = delete;
};

/* General text lettering: height, aspect ratio, character and line spacing,
   alignment (5 mid-centre, 6 mid-right). 1 when set. */
int set_note_lettering(double height, double aspect, double spacing, int align);

/* The drafting text-font preference (the part's font number). */
void set_text_font_preference(int font);

/* A one-line note at (x, y) of the current drawing in the lettering in
   force; its tag, or the null tag (reported). wide: with the wide line. */
tag_t sheet_note_at(double x, double y, const char *text, int wide);

/* The same note no wider than `width`: when its ink comes out wider, it is
   written again with its letters set smaller to that width (every
   character kept: a gap or a size cut short would be read as another), the
   lettering in force left as it was. */
tag_t sheet_note_within(double x, double y, const char *text, int wide, double width);

/* A framed cell: its four edges with the wide line, then, when text is not
   empty, a note at y = top - height/2 - 0.5 and x the middle (align 5) or
   right - 2 (align 6), character height 0.75 x height, the aspect ratio,
   spacing 0.1, the wide line; a text with letters below its base line
   0.62 x height, 0.11 x height higher. The lettering is restored. */
void draw_list_cell(double left, double right, double top, double height, const char *text, int align,
                    double aspect);

/* The spark gaps and counts "R<count><gap>/M.../F..." of the grades whose
   count attribute is above 0 (gaps with 3 decimals); when none is, the same
   from the defaults ("R" count text, gap text) for the grades whose count
   text reads above 0. Empty when neither gives a grade. */
void elec_spark_note_text(const spark_attr_record *attrs, const spark_gap_descr *defaults, char *out, size_t size);

/* The material note: empty when the general, rough, middle and finish
   names are all empty; "材料:" and the general name when the three grade
   names are empty; else "粗:", "中:", "精:" with the names given, joined by
   "/". */
void elec_material_text(const spark_attr_record *attrs, char *out, size_t size);

#endif
