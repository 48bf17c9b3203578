/* The insert's centring data: the touch points of its centring pattern,
   checked against the pattern and sorted to the sides of the sheet's
   coordinate system, for the centring workbook. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstring>

#include "sheet_run_steps.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace {

/* Pattern  name          X points  Y points  sides required (+X -X +Y -Y) */
struct Pattern {
  const char *name;
  int x_points, y_points;
  bool needs[4];
};
const Pattern kPatterns[10] = {
    {"0=四面分中", 2, 2, {true, true, true, true}},
    {"1=1象限", 1, 1, {true, false, true, false}},
    {"2=2象限", 1, 1, {false, true, true, false}},
    {"3=象限", 1, 1, {false, true, false, true}},
    {"4=4象限", 1, 1, {true, false, false, true}},
    {"5=12象限", 2, 1, {true, true, true, false}},
    {"6=23象限", 1, 2, {false, true, true, true}},
    {"7=34象限", 2, 1, {true, true, false, true}},
    {"8=14象限", 1, 2, {true, false, true, true}},
    {"9=圆柱分中", 2, 2, {true, true, true, true}},
};
const char *const kSideNames[4] = {"+X", "-X", "+Y", "-Y"};

bool read_triple(tag_t solid, const char *stem, const char *suffix, double out[3]) {
  const char axes[3] = {'X', 'Y', 'Z'};
  for (int i = 0; i < 3; ++i) {
    char title[64];
    std::snprintf(title, sizeof title, "%s%s_%c", stem, suffix, axes[i]);
    if (!read_obj_real_att(solid, title, &out[i])) return false;
  }
  return true;
}

struct Touch {
  double point[3] = {0, 0, 0};
  double normal[3] = {0, 0, 0};
};

bool read_touch(tag_t solid, const char *stem, Touch *t) {
  return read_triple(solid, stem, "", t->point) && read_triple(solid, stem, "_NORM", t->normal);
}

/* The frame the touch points are given in: the edition's axes for the
   first electrode (at the sheet origin with the WCS switch or in group
   mode, else at the absolute origin), else the WCS with the switch, else
   the absolute frame. A frame made here is in *made, for the caller to
   delete. 0 when it cannot be made. */
int centring_csys(const sheet_run *run, tag_t *csys, tag_t *made) {
  *csys = run->ctx.csys;
  *made = NULL_TAG;
  const sheet_run_hooks *hooks = sheet_run_hooks_in_use();
  if (hooks && hooks->centring_axes) {
    double axes[9];
    const double zero[3] = {0, 0, 0};
    const double *origin = run->state.use_wcs || run->switches.group_mode ? run->ctx.math.origin : zero;
    tag_t matrix = NULL_TAG;
    if (!run->elecs || !hooks->centring_axes(run->elecs, axes) ||
        UF_CALL(UF_CSYS_create_matrix(axes, &matrix)) != 0 ||
        UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, made)) != 0)
      return 0;
    *csys = *made;
  } else if (!run->state.use_wcs) {
    const double zero[3] = {0, 0, 0};
    double identity[9];
    UF_MTX3_identity(identity);
    tag_t matrix = NULL_TAG;
    if (UF_CALL(UF_CSYS_create_matrix(identity, &matrix)) != 0 ||
        UF_CALL(UF_CSYS_create_temp_csys(zero, matrix, made)) != 0)
      return 0;
    *csys = *made;
  }
  return 1;
}

/* The touch points (in the frame) sorted to the record's sides: each side
   takes the first whose normal points its way; the Z point when its normal
   points up. message gets what the user is told when the pattern's Z
   normal is wrong or a side it needs is empty, else "". */
void sort_to_sides(mr_fz_record *record, const Touch mapped[4], const Touch &zm, const Pattern &p,
                          char *message, size_t size) {
  double *sides[4] = {record->x_plus, record->x_minus, record->y_plus, record->y_minus};
  bool filled[4] = {false, false, false, false};
  const int axis_of[4] = {0, 0, 1, 1};
  const double sense_of[4] = {1, -1, 1, -1};
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 4 && !filled[s]; ++c)
      if (MY_equal_in_tol(mapped[c].normal[axis_of[s]], sense_of[s], 0.001)) {
        std::memcpy(sides[s], mapped[c].point, sizeof(double) * 3);
        filled[s] = true;
      }
  message[0] = '\0';
  if (!MY_equal_in_tol(zm.normal[2], 1, 0.001)) {
    std::snprintf(message, size, "模仁分中程式中“%s”方式中Z轴的分中法向错误!", p.name);
  } else {
    std::memcpy(record->z_point, zm.point, sizeof record->z_point);
    for (int s = 0; s < 4 && !message[0]; ++s)
      if (p.needs[s] && !filled[s]) std::snprintf(message, size, "“%s”方式中缺少%s轴的分中点!", p.name, kSideNames[s]);
  }
}

/* The touch points, the Z point and the box mapped into the frame csys and
   sorted to the record's sides: 1 when filled, 0 when a mapping failed or
   (after its message) the pattern's Z normal or a side is wrong. */
int map_and_sort(tag_t csys, const Touch touches[4], const Touch &z, const Pattern &p, bool known,
                 int pattern, mr_fz_record *record, const double box_min[3], const double box_max[3]) {
  Touch mapped[4], zm;
  double lo[3], hi[3];
  bool ok = abs_to_wcsr(csys, z.point, zm.point) && abs_to_wcsr_vec(csys, z.normal, zm.normal) &&
            abs_to_wcsr(csys, box_min, lo) && abs_to_wcsr(csys, box_max, hi);
  for (int i = 0; i < 4 && ok; ++i)
    ok = abs_to_wcsr(csys, touches[i].point, mapped[i].point) && abs_to_wcsr_vec(csys, touches[i].normal, mapped[i].normal);
  if (!ok) return 0;
  record->pattern = pattern;
  for (int i = 0; i < 3; ++i) {
    record->box_min[i] = lo[i] < hi[i] ? lo[i] : hi[i];
    record->box_max[i] = lo[i] < hi[i] ? hi[i] : lo[i];
  }
  if (!known) return 1;
  char message[FRAME_TEXT_BUFSIZE];
  sort_to_sides(record, mapped, zm, p, message, sizeof message);
  if (message[0]) {
    uc1601(message, 1);
    return 0;
  }
  return 1;
}

/* The record from the centring data of solid (of the given pattern): 1
   when filled, 0 after saying why it cannot be. */
int read_centring_of(sheet_run *run, tag_t solid, int pattern, mr_fz_record *record, const double box_min[3],
                     const double box_max[3]) {
  // A pattern the shop does not know has no touch points to check: its
  // record carries the pattern, the sphere and the box only, and the
  // listing window says why the sides are empty.
  const bool known = pattern >= 0 && pattern <= 9;
  const Pattern &p = kPatterns[known ? pattern : 0];
  Touch touches[4], z;
  bool complete = read_obj_real_att(solid, "MR_FZ_SPHERE_DIA", &record->sphere_dia) == 1 &&
                  (!known || (read_touch(solid, "MR_FZ_X_AXIS_PT1", &touches[0]) &&
                              (p.x_points < 2 || read_touch(solid, "MR_FZ_X_AXIS_PT2", &touches[1])) &&
                              read_touch(solid, "MR_FZ_Y_AXIS_PT1", &touches[2]) &&
                              (p.y_points < 2 || read_touch(solid, "MR_FZ_Y_AXIS_PT2", &touches[3])))) &&
                  read_touch(solid, "MR_FZ_Z_AXIS_PT", &z);
  if (!complete) {
    uc1601("缺少模仁分中数据!", 1);
    return 0;
  }
  if (!known) {
    char line[FRAME_TEXT_BUFSIZE];
    std::snprintf(line, sizeof line, "模仁分中方式(%d)未知, 只能为0到9: 分中数据只写入方式、分中球直径和模仁范围\n",
                  pattern);
    UF_UI_open_listing_window();
    UF_UI_write_listing_window(line);
  }
  if (!known || p.x_points < 2) touches[1] = Touch();
  if (!known || p.y_points < 2) touches[3] = Touch();
  tag_t csys = NULL_TAG, made = NULL_TAG;
  if (!centring_csys(run, &csys, &made)) return 0;
  const int filled = map_and_sort(csys, touches, z, p, known, pattern, record, box_min, box_max);
  if (made != NULL_TAG) UF_CALL(UF_OBJ_delete_object(made));
  return filled;
}

}  // namespace

int get_mr_fz_data(mr_fz_record *record, const double box_min[3], const double box_max[3]) {
  sheet_run *run = sheet_run_state();
  record->pattern = 0;
  record->sphere_dia = 0;
  double *fields[7] = {record->x_plus, record->x_minus, record->y_plus, record->y_minus,
                       record->z_point, record->box_min, record->box_max};
  for (double *f : fields) f[0] = f[1] = f[2] = 0;
  record->mold_no[0] = record->mr_no[0] = '\0';
  tag_t solid = NULL_TAG;
  int pattern = 0;
  for (int i = 0; i < run->ctx.mr_solid_count && solid == NULL_TAG; ++i)
    if (read_obj_int_att(run->ctx.mr_solids[i], "MR_FZ_TYPE", &pattern)) solid = run->ctx.mr_solids[i];
  // An insert without centring data asks for none: nothing is left out.
  if (solid == NULL_TAG) return 0;
  if (read_centring_of(run, solid, pattern, record, box_min, box_max)) return 1;
  // The shop asked for the centring workbook and this run cannot write it.
  sheet_run_leave_out(run, "模仁分中数据");
  return 0;
}
