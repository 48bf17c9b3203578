/*
 * Passes the release number to the caller only when it could be read and is nonzero.
 */
#include "my_func.h"
#include "tag_array_release.h"

int ask_nx_release_number(double *release) {
  double r = 0.0;
  if (!MY_ask_nx_release_real(&r)) return 0;
  if (r == 0.0) {
    MY_show_message("Get UG version err! ");
    return 0;
  }
  if (release) *release = r;
  return 1;
}
