/* The probe-point attributes of an electrode (the touch-probe ball's point,
   the face normal there and the ball's diameter, with an optional second
   point), the direction matrix of the automatic placement and the order of
   its corner candidates. */
#define UF_CALL_SOURCE "clamptools"

#include <stdio.h>
#include <string.h>

#include "clamptools.h"

/* The first point's seven titles in writing order, then the second point's six. */
static const char *const kFirstTitles[7] = {"ELEC_FZ_Z_AXIS_PT_X",      "ELEC_FZ_Z_AXIS_PT_Y",
                                            "ELEC_FZ_Z_AXIS_PT_Z",      "ELEC_FZ_Z_AXIS_PT_NORM_X",
                                            "ELEC_FZ_Z_AXIS_PT_NORM_Y", "ELEC_FZ_Z_AXIS_PT_NORM_Z",
                                            "ELEC_FZ_SPHERE_DIA"};
static const char *const kSecondTitles[6] = {"ELEC_FZ_Z_AXIS_TWO_PT_X",      "ELEC_FZ_Z_AXIS_TWO_PT_Y",
                                             "ELEC_FZ_Z_AXIS_TWO_PT_Z",      "ELEC_FZ_Z_AXIS_TWO_PT_NORM_X",
                                             "ELEC_FZ_Z_AXIS_TWO_PT_NORM_Y", "ELEC_FZ_Z_AXIS_TWO_PT_NORM_Z"};

int fz_read_points(tag_t electrode, fz_points *out) {
  memset(out, 0, sizeof *out);
  double first[7], second[6];
  int complete = 1;
  // a point that could not be read (reported) is no electrode without one:
  // its points would be given up or placed again
  const int failed_before = MY_attribute_call_failures();
  for (int i = 0; i < 7; ++i) complete = read_obj_real_att(electrode, kFirstTitles[i], &first[i]) && complete;
  if (MY_attribute_call_failures() != failed_before) return -1;
  if (!complete) return 0;
  out->has_first = 1;
  memcpy(out->point, first, sizeof out->point);
  memcpy(out->normal, first + 3, sizeof out->normal);
  out->diameter = first[6];
  int has_second = 1;
  for (int i = 0; i < 6; ++i) has_second = read_obj_real_att(electrode, kSecondTitles[i], &second[i]) && has_second;
  if (MY_attribute_call_failures() != failed_before) {
    memset(out, 0, sizeof *out);
    return -1;
  }
  if (has_second) {
    out->has_second = 1;
    memcpy(out->point2, second, sizeof out->point2);
    memcpy(out->normal2, second + 3, sizeof out->normal2);
  }
  return 1;
}

int fz_write_first_point(tag_t electrode, const double point[3], const double normal[3], double diameter) {
  /* + 0.0 writes a zero component as 0, never as -0. */
  const double values[7] = {point[0], point[1], point[2], normal[0] + 0.0, normal[1] + 0.0, normal[2] + 0.0, diameter};
  for (int i = 0; i < 7; ++i)
    if (!set_obj_real_attr(electrode, kFirstTitles[i], values[i])) return 0;
  return 1;
}

int fz_write_second_point(tag_t electrode, const double point[3], const double normal[3]) {
  const double values[6] = {point[0], point[1], point[2], normal[0] + 0.0, normal[1] + 0.0, normal[2] + 0.0};
  for (int i = 0; i < 6; ++i)
    if (!set_obj_real_attr(electrode, kSecondTitles[i], values[i])) return 0;
  return 1;
}

int fz_remove_points(tag_t electrode) {
  int ok = 1;
  for (const char *title : kFirstTitles) ok = delete_obj_real_att(electrode, title) && ok;
  for (const char *title : kSecondTitles) ok = delete_obj_real_att(electrode, title) && ok;
  return ok;
}

int fz_restore_points(tag_t electrode, const fz_points *saved) {
  if (!fz_remove_points(electrode)) return 0;
  if (!saved->has_first) return 1;
  if (!fz_write_first_point(electrode, saved->point, saved->normal, saved->diameter)) return 0;
  return !saved->has_second || fz_write_second_point(electrode, saved->point2, saved->normal2);
}

int MY_dir_code_matrix(int code, double m[9]) {
  /* code | X row | Y row | Z row */
  static const struct {
    int code;
    double rows[9];
  } kRows[] = {
      {1, {1, 0, 0, 0, 1, 0, 0, 0, 1}},   {-1, {1, 0, 0, 0, -1, 0, 0, 0, -1}}, {2, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {-2, {-1, 0, 0, 0, 0, 1, 0, 1, 0}}, {3, {0, 1, 0, 0, 0, 1, 1, 0, 0}},    {-3, {0, -1, 0, 0, 0, 1, -1, 0, 0}},
  };
  for (const auto &row : kRows) {
    if (row.code != code) continue;
    memcpy(m, row.rows, sizeof row.rows);
    return 1;
  }
  char message[64];
  snprintf(message, sizeof message, "传入的电极方向错误(%d)!", code);
  MY_show_message(message);
  return 0;
}

void fz_sort_candidates(fz_candidate *candidates, int count) {
  for (int i = 0; i < count; ++i)
    for (int k = i + 1; k < count; ++k)
      if (candidates[k].distance > candidates[i].distance) {
        fz_candidate t = candidates[i];
        candidates[i] = candidates[k];
        candidates[k] = t;
      }
}
