/* Test command: copies picked electrodes the way the layout commands do.
   ufusr_build makes three electrodes (two named E1, one E2) with electrode
   data; ufusr picks electrodes (one body per name), copies them 100 mm
   along +Y, gives each copy its source's electrode data and a name,
   analyses the copy's layout, labels it with its name in outline lines and
   lists what it found. */
#include <stdio.h>
#include <string.h>

#include "elecrecord.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

static tag_t block(double x0, double y0, double z0, double dx, double dy, double dz)
{
  double corner[3] = {x0, y0, z0};
  char a[32], b[32], c[32];
  snprintf(a, sizeof a, "%f", dx);
  snprintf(b, sizeof b, "%f", dy);
  snprintf(c, sizeof c, "%f", dz);
  char *len[3] = {a, b, c};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature);
  UF_MODL_ask_feat_body(feature, &body);
  return body;
}

/* A base plate over a narrower body, its base centred at (x, 0). */
static tag_t electrode(double x, const char *name)
{
  tag_t base = block(x - 20, -15, 20, 40, 30, 10);
  tag_t body = block(x - 10, -8, 0, 20, 16, 20);
  UF_MODL_unite_bodies(base, body);
  UF_OBJ_set_name(base, name);
  return base;
}

static void put_int(tag_t o, const char *title, int v)
{
  UF_ATTR_value_t value;
  value.type = UF_ATTR_integer;
  value.value.integer = v;
  UF_ATTR_assign(o, title, value);
}

static void put_real(tag_t o, const char *title, double v)
{
  UF_ATTR_value_t value;
  value.type = UF_ATTR_real;
  value.value.real = v;
  UF_ATTR_assign(o, title, value);
}

KX_EXPORT void ufusr_build(char *param, int *retcode, int param_len)
{
  (void)param;
  (void)param_len;
  UF_initialize();
  tag_t first = electrode(0, "E1");
  put_real(first, "elec_rough_space", 0.3);
  tag_t second = electrode(100, "E1");
  put_int(second, "USE_INPUT_KL_SIZE", 1);
  put_real(second, "elec_rough_space", 0.25);
  put_int(second, "elec_finish_number", 2);
  set_obj_string_att(second, "ELEC_MAT_NAME", "紫铜");
  tag_t third = electrode(200, "E2");
  put_real(third, "elec_finish_space", 0.05);
  *retcode = 0;
  UF_terminate();
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len)
{
  (void)param;
  (void)param_len;
  UF_initialize();
  tag_t *solids = NULL;
  int count = 0;
  *retcode = 0;
  if (!remove_same_nam(&solids, &count, "选择电极")) {
    UF_terminate();
    return;
  }
  tag_t *copies = (tag_t *)UF_allocate_memory((unsigned int)(count * sizeof(tag_t)), retcode);
  const double along_y[3] = {0, 100, 0};
  if (count > 0 && elec_pw_tran_more_solid(solids, copies, along_y, count, 2)) {
    for (int i = 0; i < count; i++) {
      spark_attr_record attrs;
      MY_read_elec_attr_record(solids[i], &attrs);
      MY_write_elec_attr_record(copies[i], &attrs);
      char name[UF_OBJ_NAME_BUFSIZE], copy_name[UF_OBJ_NAME_BUFSIZE + 2];
      UF_OBJ_ask_name(solids[i], name);
      snprintf(copy_name, sizeof copy_name, "%s_C", name);
      UF_OBJ_set_name(copies[i], copy_name);

      spark_layout_record rec;
      int ok = MY_analy_elec_pw_data(copies[i], &rec, 1) || MY_analy_elec_pw_data(copies[i], &rec, 2);
      uf_list_p_t lines = NULL;
      int line_count = 0;
      if (MY_create_font_word_solids(copy_name, rec.elec_dir, 5.0, 0.7, rec.elec_point, 0.0, &lines, 186, 0, 0.0,
                                     NULL, NULL)) {
        UF_MODL_ask_list_count(lines, &line_count);
        UF_MODL_delete_list(&lines);
      }
      char line[256];
      snprintf(line, sizeof line, "%s ok %d dir %d kind %d point %.3f %.3f %.3f lines %s\n", copy_name, ok,
               rec.elec_dir, rec.point_kind, rec.elec_point[0], rec.elec_point[1], rec.elec_point[2],
               line_count > 0 ? "yes" : "no");
      MY_write_listing_window(line);
    }
  }
  if (copies) UF_free(copies);
  UF_free(solids);
  UF_terminate();
}
