/* The lists' texts: the drafting font of their notes and their times. */
#define UF_CALL_SOURCE "blanklib"
#include <stdio.h>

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

void format_minutes_hms(double minutes, char *out, size_t size) {
  double hours = minutes / 60;
  int h = (int)hours;
  double rest = (hours - h) * 60;
  int m = (int)rest;
  /* A hair below the whole second is the second itself: 95.5 minutes is
     1.591666... hours, whose rest comes back as 29.99999 seconds. */
  int s = (int)((rest - m) * 60 + 1e-6);
  snprintf(out, size, "%02d:%02d:%02d", h, m, s);
}

double minutes_of_hms(const char *text) {
  int h = 0, m = 0, s = 0;
  if (sscanf(text, "%d:%d:%d", &h, &m, &s) != 3) return 0;
  return h * 60 + m + s / 60.0;
}
