/* A test-only command for the insert overview's scenarios:
     ufusr_e3: on the check sheet's scene (E1 and its turned copy on layer
       11, E2 on layer 12), a copy of E2's layer moved 100 in Y onto layer
       13 with the copy of E2 named E3; EDM areas 1200 on the first E1,
       1500 on its copy and 800 on E2 (E3 has none);
     ufusr_sixty: INSERT_A (0..120 x 0..80 x 0..40, IS_MR) on layer 1 and
       sixty named blocks E01 .. E60 (10 x 10 x 10) on layers 101 .. 160,
       each with an EDM area of 100; layer 1 is the work layer;
     ufusr_lower_copy: on the check sheet's scene, the second body E1
       renamed e1;
     ufusr_forty: INSERT_A (0..200 x 0..80 x 0..40, IS_MR) on layer 1 and
       forty named blocks E01 .. E40 above it on layers 101 .. 140, in four
       rows of ten 20 apart, 10 x 10 and 14 x 8 in turn, each third with
       rough, middle and finish spark gaps (its spark note
       "R2-0.200/M1-0.100/F1-0.100"), the others with rough and finish
       ("R1-0.100/F1-0.100"); layer 1 is the work layer. */
#include <cstdio>
#include <cstring>
#include <vector>

#include "my_func.h"
#include "fixture_blocks.h"
#include "uf.h"
#include "uf_assem.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_trns.h"
#include "uf_ui.h"

namespace {

bool failed = false;

void check(int code, const char *what) {
  if (code == 0) return;
  char line[256];
  std::snprintf(line, sizeof line, "overview_scene: %s failed (%d)\n", what, code);
  UF_UI_write_listing_window(line);
  failed = true;
}

void finish(const char *what) {
  if (!failed) return;
  char message[128];
  std::snprintf(message, sizeof message, "overview_scene: %s is incomplete (see the listing)", what);
  uc1601(message, 1);
}

tag_t block(const double lo[3], const double hi[3]) {
  tag_t body = fixture_block_at(lo[0], lo[1], lo[2], hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], NULL);
  if (body == NULL_TAG) check(1, "block");
  return body;
}

/* The bodies of that name in the work part, in cycling order. */
std::vector<tag_t> bodies_named(const char *name) {
  std::vector<tag_t> out;
  tag_t object = NULL_TAG;
  while (UF_OBJ_cycle_by_name_and_type(UF_ASSEM_ask_work_part(), name, UF_solid_type, FALSE, &object) == 0 &&
         object != NULL_TAG)
    out.push_back(object);
  return out;
}

void area(tag_t body, double value) { check(set_obj_real_attr(body, "ELEC_EDM_AREA", value) ? 0 : 1, "area"); }

}  // namespace

KX_EXPORT void ufusr_e3(char *, int *, int) {
  if (UF_initialize() != 0) return;
  std::vector<tag_t> e1 = bodies_named("E1"), e2 = bodies_named("E2");
  if (e1.size() != 2 || e2.size() != 1) {
    uc1601("overview_scene: the part needs two bodies E1 and one E2", 1);
    UF_terminate();
    return;
  }
  std::vector<tag_t> objects;
  for (tag_t o = NULL_TAG; UF_LAYER_cycle_by_layer(12, &o) == 0 && o != NULL_TAG;) objects.push_back(o);
  std::vector<tag_t> copies(objects.size(), NULL_TAG);
  const double shift[3] = {0, 100, 0};
  double matrix[12];
  uf5943(shift, matrix);
  int n = static_cast<int>(objects.size()), mode = 2, trace = 2, layer = 13, status = 0;
  tag_t group = NULL_TAG;
  uf5947(matrix, objects.data(), &n, &mode, &layer, &trace, copies.data(), &group, &status);
  check(status, "copy");
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i] == e2[0] && copies[i] != NULL_TAG) check(UF_OBJ_set_name(copies[i], "E3"), "E3 name");
  area(e1[0], 1200);
  area(e1[1], 1500);
  area(e2[0], 800);
  finish("the third electrode");
  UF_terminate();
}

/* INSERT_A, the plate's insert: 0..x by 0..y, 40 high, marked IS_MR. */
void insert_a(double x, double y) {
  const double lo[3] = {0, 0, 0}, hi[3] = {x, y, 40};
  tag_t insert = block(lo, hi);
  check(UF_OBJ_set_name(insert, "INSERT_A"), "insert name");
  check(set_obj_string_att(insert, "IS_MR", "1") ? 0 : 1, "IS_MR");
}

/* Electrode number n of a plate: a block x..x+w by y..y+d, 50..60 high,
   named En (two digits) on layer 100 + n, with an EDM area of 100. */
tag_t electrode(int n, double x, double y, double w, double d) {
  const double a[3] = {x, y, 50}, b[3] = {x + w, y + d, 60};
  tag_t e = block(a, b);
  char name[16];
  std::snprintf(name, sizeof name, "E%02d", n);
  check(UF_OBJ_set_name(e, name), "name");
  check(UF_OBJ_set_layer(e, 100 + n), "layer");
  area(e, 100);
  return e;
}

KX_EXPORT void ufusr_sixty(char *, int *, int) {
  if (UF_initialize() != 0) return;
  insert_a(120, 80);
  for (int i = 0; i < 60; ++i) {
    const double x = 10 + 20 * (i % 10), y = 100 + 20 * (i / 10);
    electrode(i + 1, x, y, 10, 10);
  }
  check(UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER), "work layer");
  finish("the sixty electrodes");
  UF_terminate();
}

void spark_gaps(tag_t body, int rough, double rough_gap, int middle, double middle_gap, int finish,
                double finish_gap) {
  check(MY_set_obj_int_attr(body, "elec_rough_number", rough), "rough count");
  check(set_obj_real_attr(body, "elec_rough_space", rough_gap) ? 0 : 1, "rough gap");
  if (middle > 0) {
    check(MY_set_obj_int_attr(body, "elec_middle_number", middle), "middle count");
    check(set_obj_real_attr(body, "elec_middle_space", middle_gap) ? 0 : 1, "middle gap");
  }
  check(MY_set_obj_int_attr(body, "elec_finish_number", finish), "finish count");
  check(set_obj_real_attr(body, "elec_finish_space", finish_gap) ? 0 : 1, "finish gap");
}

KX_EXPORT void ufusr_forty(char *, int *, int) {
  if (UF_initialize() != 0) return;
  insert_a(200, 80);
  for (int i = 0; i < 40; ++i) {
    const bool wide = i % 2 != 0;
    const double x = 3 + 20 * (i % 10), y = 5 + 20 * (i / 10);
    tag_t e = electrode(i + 1, x, y, wide ? 14 : 10, wide ? 8 : 10);
    if (i % 3 == 0)
      spark_gaps(e, 2, -0.2, 1, -0.1, 1, -0.1);
    else
      spark_gaps(e, 1, -0.1, 0, 0, 1, -0.1);
  }
  check(UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER), "work layer");
  finish("the forty electrodes");
  UF_terminate();
}

KX_EXPORT void ufusr_lower_copy(char *, int *, int) {
  if (UF_initialize() != 0) return;
  std::vector<tag_t> e1 = bodies_named("E1");
  // The name lookup ignores case: the first two bodies found are E1 and its copy.
  if (e1.size() != 2)
    failed = true;
  else
    check(UF_OBJ_set_name(e1[1], "e1"), "rename");
  finish("the lower-case copy");
  UF_terminate();
}
