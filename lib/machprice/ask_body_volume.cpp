/* The volume of a solid body. */
#define UF_CALL_SOURCE "machprice"
#include "call_report.h"
#include "machprice.h"
#include "uf_modl.h"

int ask_body_volume(tag_t solid, double *volume) {
  *volume = 0;
  double acc[11] = {0.03}, props[47] = {0}, stats[13] = {0};
  tag_t body = solid;
  /* Grams and centimetres at density 1: the volume comes in cm3. */
  if (UF_CALL(UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, acc, props, stats)) != 0) return 0;
  if (!(props[1] > 0)) return 0;
  *volume = props[1] * 1000;
  return 1;
}
