// Lines on the top faces of an electrode for the planar line cut, and the
// drafting font the electrode-name text is written in.
#define UF_CALL_SOURCE "operation_row_planner"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "geomlib.h"
#include "my_func.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"



namespace {

bool near(double a, double b) { return std::fabs(a - b) <= 0.005; }

bool same_point(const double a[3], const double b[3])
{
  return near(a[0], b[0]) && near(a[1], b[1]) && near(a[2], b[2]);
}

// An equal shown line of the display part, or a new one.
tag_t line_between(const double a[3], const double b[3])
{
  tag_t line = NULL_TAG;
  if (fine_disp_same_lin(a, b, &line)) return line;
  UF_CURVE_line_t data;
  for (int i = 0; i < 3; i++) data.start_point[i] = a[i], data.end_point[i] = b[i];
  line = NULL_TAG;
  UF_CALL(UF_CURVE_create_line(&data, &line));
  return line;
}

// The axis index of a direction code (1 Z, 2 Y, 3 X) and its two cross
// axes in order.
int axis_of(int direction, int cross[2])
{
  int k = std::abs(direction) == 1 ? 2 : std::abs(direction) == 2 ? 1 : 0;
  cross[0] = k == 0 ? 1 : 0;
  cross[1] = k == 2 ? 1 : 2;
  return k;
}

}  // namespace

int fine_disp_same_lin(const double a[3], const double b[3], tag_t *line)
{
  *line = NULL_TAG;
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) {
    planner_message("fine_disp_same_lin_01");
    return 0;
  }
  for (tag_t l = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); l != NULL_TAG;
       l = UF_OBJ_cycle_objs_in_part(part, UF_line_type, l)) {
    UF_OBJ_disp_props_t props;
    if (UF_OBJ_ask_display_properties(l, &props) == 0 && props.blank_status == UF_OBJ_BLANKED) continue;
    UF_CURVE_line_t d;
    if (UF_CURVE_ask_line_data(l, &d) != 0) continue;
    if ((same_point(d.start_point, a) && same_point(d.end_point, b)) ||
        (same_point(d.start_point, b) && same_point(d.end_point, a))) {
      *line = l;
      return 1;
    }
  }
  return 0;
}

namespace {

// The four corners the three bound lines run through, in the plane the
// direction type names; 0 for another type.
int three_bound_points(int direction, const double min[3], const double max[3], double p[4][3])
{
  switch (std::abs(direction)) {
    case 1: {   // z = min z: x max, y max, x min
      const double z = min[2];
      double q[4][3] = {{max[0], min[1], z}, {max[0], max[1], z}, {min[0], max[1], z}, {min[0], min[1], z}};
      std::memcpy(p, q, sizeof q);
      break;
    }
    case 2: {   // y = max y: x max, z min, x min
      const double y = max[1];
      double q[4][3] = {{max[0], y, max[2]}, {max[0], y, min[2]}, {min[0], y, min[2]}, {min[0], y, max[2]}};
      std::memcpy(p, q, sizeof q);
      break;
    }
    case 3: {   // x = min x: z max, y max, z min
      const double x = min[0];
      double q[4][3] = {{x, min[1], max[2]}, {x, max[1], max[2]}, {x, max[1], min[2]}, {x, min[1], min[2]}};
      std::memcpy(p, q, sizeof q);
      break;
    }
    default:
      return 0;
  }
  return 1;
}

// A line between two points of the record's axes (its own frame's when it
// was read in one), drawn in the absolute axes.
tag_t record_line(const elec_cam_data *rec, const double a[3], const double b[3])
{
  double p[3], q[3];
  elec_point_to_absolute(rec, a, p);
  elec_point_to_absolute(rec, b, q);
  return line_between(p, q);
}

// The three bound lines of a face box of the record's axes.
int record_three_bound_lines(const elec_cam_data *rec, int direction, const double min[3], const double max[3],
                             tag_t lines[3])
{
  double p[4][3];
  if (!three_bound_points(direction, min, max, p)) return 0;
  for (int i = 0; i < 3; i++) {
    lines[i] = record_line(rec, p[i], p[i + 1]);
    if (lines[i] == NULL_TAG) return 0;
  }
  return 1;
}

// The lines on the electrode's planar faces lying flat at the level `top`
// on the axis of the direction type (1 Z, 2 Y, 3 X).
int top_cut_lines_at(const elec_cam_data *rec, int direction, double top, double tool_dia, top_cut_lines *out)
{
  std::memset(out, 0, sizeof *out);
  int cross[2];
  const int k = axis_of(direction, cross);
  const double width = tool_dia - 3;
  tag_t singles[PLAN_TOP_CUT_MAX];
  int single_count = 0;
  tag_t triples[PLAN_TOP_CUT_MAX][3];
  int triple_count = 0;
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(rec->elec_data.elec_tag, &faces)) != 0) return 0;
  int n = 0;
  // Reported reads: the build is taken back on them.
  UF_CALL(UF_MODL_ask_list_count(faces, &n));
  for (int i = 0; i < n; i++) {
    tag_t face = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0) continue;
    int type = 0;
    if (UF_MODL_ask_face_type(face, &type) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    double lo[3], hi[3];
    if (!elec_face_box(rec, face, lo, hi)) {
      UF_MODL_delete_list(&faces);
      return 0;
    }
    if (!near(lo[k], hi[k]) || !near(lo[k], top)) continue;
    const double e1 = hi[cross[0]] - lo[cross[0]], e2 = hi[cross[1]] - lo[cross[1]];
    if (e1 < width || e2 < width) {
      if (single_count >= PLAN_TOP_CUT_MAX) continue;
      const int along = e1 > e2 ? cross[0] : cross[1], mid = e1 > e2 ? cross[1] : cross[0];
      double a[3], b[3];
      a[k] = b[k] = lo[k];
      a[mid] = b[mid] = (lo[mid] + hi[mid]) / 2;
      a[along] = lo[along];
      b[along] = hi[along];
      tag_t line = record_line(rec, a, b);
      if (line != NULL_TAG) singles[single_count++] = line;
    } else if (triple_count < PLAN_TOP_CUT_MAX &&
               record_three_bound_lines(rec, direction, lo, hi, triples[triple_count])) {
      triple_count++;
    }
  }
  UF_MODL_delete_list(&faces);
  if (single_count > 0) {
    out->single_lines = (tag_t *)UF_allocate_memory(single_count * sizeof(tag_t), NULL);
    if (!out->single_lines) {
      planner_message("create_solid_top_cut_lin_01");
      return 0;
    }
    std::memcpy(out->single_lines, singles, single_count * sizeof(tag_t));
    out->single_count = single_count;
  }
  for (int t = 0; t < triple_count; t++) {
    out->triples[t] = (tag_t *)UF_allocate_memory(3 * sizeof(tag_t), NULL);
    if (!out->triples[t]) {
      free_top_cut_line_data(out);
      planner_message("create_solid_top_cut_lin_01");
      return 0;
    }
    std::memcpy(out->triples[t], triples[t], 3 * sizeof(tag_t));
    out->triple_count = t + 1;
  }
  return 1;
}

}  // namespace

int create_solid_top_cut_lin(const elec_cam_data *rec, int code, double tool_dia, double tool_r, top_cut_lines *out)
{
  (void)code;
  (void)tool_r;
  std::memset(out, 0, sizeof *out);
  const int direction = rec->elec_data.elec_dir;
  double v[3] = {0, 0, 0};
  if (!direction_code_vector(direction, v)) return 0;
  int cross[2];
  const int k = axis_of(direction, cross);
  const double top = v[k] > 0 ? rec->elec_data.elec_box_max[k] : rec->elec_data.elec_box_min[k];
  return top_cut_lines_at(rec, direction, top, tool_dia, out);
}

int create_solid_top_cut_lin_at_level(const elec_cam_data *rec, int code, double level, double tool_dia,
                                      top_cut_lines *out)
{
  std::memset(out, 0, sizeof *out);
  int axis = code / 100;
  if (axis < 1 || axis > 6) return 0;
  return top_cut_lines_at(rec, axis <= 2 ? 1 : axis <= 4 ? 2 : 3, level, tool_dia, out);
}

void free_top_cut_line_data(top_cut_lines *lines)
{
  if (lines->single_count > 0) UF_free(lines->single_lines);
  for (int t = 0; t < lines->triple_count; t++) UF_free(lines->triples[t]);
  std::memset(lines, 0, sizeof *lines);
}

int set_drf_blockfont(void)
{
  int count = 0;
  if (UF_UGFONT_ask_font_count(&count) != 0 || count <= 0) return 0;
  int blockfont = 0;
  for (int i = 1; i <= count && !blockfont; i++) {
    char name[UF_UGFONT_NAME_BUFSIZE] = "";
    if (UF_UGFONT_ask_font_name(i, name) == 0 && !strcasecmp(name, "blockfont")) blockfont = i;
  }
  if (blockfont > 0) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
    if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0 && mpi[UF_DRF_MPI_TEXT_FONT] != blockfont) {
      mpi[UF_DRF_MPI_TEXT_FONT] = blockfont;
      UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
    }
  }
  return 1;
}
