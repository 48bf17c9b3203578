// Test command: moves the WCS with a temporary coordinate system, maps
// points through it, turns and saves a view, makes a layout, and undoes a
// second WCS change, writing what it saw to the listing window.
// Entry points: ufusr (makes everything), ufusr_check (reports what a
// reopened part holds), ufusr_ask_unload.
#include <stdio.h>
#include <string.h>

#include "uf.h"
#include "uf_csys.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

static void say(const char *text) {
  UF_UI_open_listing_window();
  UF_UI_write_listing_window(text);
}

static void say_point(const char *what, const double p[3]) {
  char line[256];
  snprintf(line, sizeof line, "%s %.3f %.3f %.3f\n", what, p[0], p[1], p[2]);
  say(line);
}

static void report_wcs(const char *what) {
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3] = {0, 0, 0}, m[9] = {0};
  if (UF_CSYS_ask_wcs(&wcs) != 0 || UF_CSYS_ask_csys_info(wcs, &matrix, origin) != 0 ||
      UF_CSYS_ask_matrix_values(matrix, m) != 0) {
    say("wcs unreadable\n");
    return;
  }
  char line[256];
  snprintf(line, sizeof line, "%s origin %.3f %.3f %.3f x %.3f %.3f %.3f\n", what, origin[0], origin[1], origin[2],
           m[0], m[1], m[2]);
  say(line);
}

static tag_t temp_wcs(const double origin[3], const double x[3], const double y[3]) {
  double m[9];
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  UF_MTX3_initialize(x, y, m);
  UF_CSYS_create_matrix(m, &matrix);
  UF_CSYS_create_temp_csys(origin, matrix, &csys);
  UF_CSYS_set_wcs(csys);
  return csys;
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  UF_initialize();

  const double origin[3] = {10, 20, 30}, ax[3] = {0, 1, 0}, ay[3] = {-1, 0, 0};
  tag_t temp = temp_wcs(origin, ax, ay);
  UF_OBJ_delete_object(temp);   // the WCS stays where it was put
  report_wcs("wcs");
  const double abs_point[3] = {11, 20, 30};
  double in_wcs[3];
  UF_CSYS_map_point(UF_CSYS_WORK_COORDS, abs_point, UF_CSYS_ROOT_WCS_COORDS, in_wcs);
  say_point("mapped", in_wcs);

  UF_UNDO_mark_id_t mark = 0;
  UF_UNDO_set_mark(UF_UNDO_visible, "probe", &mark);
  const double elsewhere[3] = {-5, -5, -5}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  temp_wcs(elsewhere, x, y);
  report_wcs("moved");
  UF_UNDO_undo_to_mark(mark, NULL);
  report_wcs("undone");

  double turn[12], moved[3];
  int status = -1;
  const double centre[3] = {10, 0, 0}, z[3] = {0, 0, 1}, p[3] = {20, 0, 0};
  double degrees = 90;
  uf5945(centre, z, &degrees, turn, &status);
  double m4[16];
  const double r[9] = {turn[0], turn[1], turn[2], turn[4], turn[5], turn[6], turn[8], turn[9], turn[10]};
  const double t[3] = {turn[3], turn[7], turn[11]};
  UF_MTX4_initialize(1.0, t, r, m4);
  UF_MTX4_vec3_multiply(p, m4, moved);
  say_point("turned", moved);

  char layout[UF_OBJ_NAME_BUFSIZE], view[UF_OBJ_NAME_BUFSIZE];
  uc6466(layout, view);
  uc6464("", "", "TOP");
  const double zero[3] = {0, 0, 0}, screen_x[3] = {1, 0, 0};
  UF_VIEW_rotate_view_abs_csys(NULL_TAG, zero, z, -45, 1);
  UF_VIEW_rotate_view(NULL_TAG, screen_x, -55, 1);
  if (uc6450("", "probe_iso", 0, 0) != 0) say("save failed\n");
  char names[2][UF_OBJ_NAME_BUFSIZE] = {"TOP", "probe_iso"};
  if (uc6460("PROBE_LAYOUT", UF_VIEW_LAYOUT_SIDE_BY_SIDE, names, UF_VIEW_LAYOUT_AS_SAVED, 1.0) != 0)
    say("layout failed\n");
  uc6468(layout, UF_VIEW_LAYOUT_AS_SAVED, 1.0);
  uc6464(layout, "", view);
  uc6466(layout, view);
  char line[128];
  snprintf(line, sizeof line, "layout %s view %s\n", layout, view);
  say(line);

  UF_terminate();
  *retcode = 0;
}

KX_EXPORT void ufusr_check(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  UF_initialize();
  report_wcs("reopened");
  double m[9];
  if (uc6433("probe_iso", m) == 0) {
    char line[128];
    snprintf(line, sizeof line, "probe_iso z %.3f %.3f %.3f\n", m[6], m[7], m[8]);
    say(line);
  }
  char v[UF_OBJ_NAME_BUFSIZE] = "";
  while (uc6473("PROBE_LAYOUT", v) == 0 && v[0]) {
    say(v);
    say("\n");
  }
  UF_terminate();
  *retcode = 0;
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }   /* UF_UNLOAD_IMMEDIATELY */
