/* The layout hooks of the current edition (sheet_builders.h): the EDM
   sheet's rules where the edition gives none. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include "sheet_builders.h"
#include "sheet_context.h"
#include "sheet_library.h"

const sheet_layout_hooks *sheet_layout(void) {
  static const sheet_layout_hooks kEdmSheet = {nullptr, nullptr, nullptr};
  const sheet_edition *edition = sheet_ctx()->edition;
  return edition && edition->layout ? edition->layout : &kEdmSheet;
}

void sheet_ordinate_dogleg(tag_t dimension, double end_offset) {
  if (dimension == NULL_TAG) return;
  if (sheet_layout()->ordinate_dogleg)
    sheet_layout()->ordinate_dogleg(dimension, end_offset);
  else
    call_baseline_dogleg_shift(dimension, 0, end_offset, 0);
}
