/* The drafting text font of the lists' notes. */
#define UF_CALL_SOURCE "blanklib"
#include "blanklib.h"
#include "call_report.h"
#include "uf.h"
#include "uf_drf.h"

void set_drf_text_font(int entry, int font) {
  if (entry == 0) return;
  UF_DRF_lettering_preferences_t lettering;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&lettering)) != 0) return;
  lettering.general_text.font = font;
  UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
}
