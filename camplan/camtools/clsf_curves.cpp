/* CLSF moves drawn as model curves (see the header). */
#include "clsf_curves.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "annotate.h"
#include "kx_win.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_mtx.h"
#include "uf_obj.h"

namespace {

/* The state while one file is read. */
struct conversion {
  const char *source;
  tag_t mcs;
  clsf_curve_style style;
  clsf_curve_counts *made;
  // Stays 0 until an MSYS statement has been taken; until then circles, cycles and points are
  // passed over.
  int have_frame;
  double origin[3];
  // Three axes in a row, X, Y and Z of the frame in absolute coordinates; draw_arc reads Z from
  // element 6 on.
  double matrix[9];
  int have_position;
  // The last GOTO point in frame coordinates, not absolute ones; it means something only once
  // have_position is set.
  double position[3];
  // Set by CIRCLE/ and cleared by the next GOTO/, whatever that point draws, so one circle serves
  // one move at most.
  int circle_pending;
  cls_circle_record circle;
  int in_cycle;
  cls_cycle_record cycle;
  double retract_z;
};

int report(const conversion &c, int line, const char *call, int code) {
  return report_uf_call_error(c.source, line, call, code);
}

void to_abs(const conversion &c, const double p[3], double out[3]) { MY_map_point_csys_to_abs(c.origin, c.matrix, p, out); }

void style_curve(const conversion &c, tag_t curve, int colour) {
  if (c.style.layer != 0) report(c, __LINE__, "UF_OBJ_set_layer(curve, layer)", UF_OBJ_set_layer(curve, c.style.layer));
  report(c, __LINE__, "UF_OBJ_set_color(curve, colour)", UF_OBJ_set_color(curve, colour));
}

void draw_line(conversion &c, const double to[3]) {
  double d[3] = {to[0] - c.position[0], to[1] - c.position[1], to[2] - c.position[2]};
  // A move of 0.001 or less makes no curve, but convert_line still takes its end as the new
  // position.
  if (sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) <= 0.001) return;
  UF_CURVE_line_t line;
  to_abs(c, c.position, line.start_point);
  to_abs(c, to, line.end_point);
  tag_t curve = NULL_TAG;
  if (report(c, __LINE__, "UF_CURVE_create_line(&line, &curve)", UF_CURVE_create_line(&line, &curve)) != 0 ||
      curve == NULL_TAG)
    return;
  style_curve(c, curve, c.style.line_colour);
  ++c.made->lines;
}

/* The arc from the current position to the point about the pending
   circle's centre, clockwise seen from the frame's +Z about a CLSF axis
   along +Z. An arc the host cannot measure or make is reported and passed
   over. */
void draw_arc(conversion &c, const double to[3]) {
  double s[3], e[3], centre[3];
  to_abs(c, c.position, s);
  to_abs(c, to, e);
  to_abs(c, c.circle.centre, centre);
  // The direction from centre to start becomes the arc's own X axis, which is why start_angle can
  // be 0 further down.
  double cs[3] = {s[0] - centre[0], s[1] - centre[1], s[2] - centre[2]};
  double x[3], magnitude = 0;
  if (report(c, __LINE__, "UF_VEC3_unitize(cs, 0.0001, &magnitude, x)", UF_VEC3_unitize(cs, 0.0001, &magnitude, x)) != 0 ||
      magnitude <= 0)
    return;
  const double *frame_z = c.matrix + 6;
  /* the circle's axis as the file writes it (parse_cls_circle negated it) */
  double written_axis_along_z =
      -(c.circle.axis[0] * frame_z[0] + c.circle.axis[1] * frame_z[1] + c.circle.axis[2] * frame_z[2]);
  double z[3] = {frame_z[0], frame_z[1], frame_z[2]};
  // Arc angles run counterclockwise about z, so a clockwise arc needs z reversed. In an unrotated
  // frame a written axis of 0,0,1 arrives as 0,0,-1; the value above is 1 and z becomes 0,0,-1.
  // With x = 1,0,0 this gives y = 0,-1,0, so an end point below the centre lies at 90 degrees. An
  // axis square to the frame's Z gives 0 and is reversed too.
  if (written_axis_along_z >= 0)
    for (double &v : z) v = -v;
  double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  double m[9];
  if (report(c, __LINE__, "UF_MTX3_initialize(x, y, m)", UF_MTX3_initialize(x, y, m)) != 0) return;
  tag_t matrix = NULL_TAG;
  if (report(c, __LINE__, "UF_CSYS_create_matrix(m, &matrix)", UF_CSYS_create_matrix(m, &matrix)) != 0) return;
  // With a zero origin the mapping only rotates. The centre is then expressed along the arc
  // matrix's axes, as the arc record expects it.
  const double zero[3] = {0, 0, 0};
  double ls[3], le[3], lc[3];
  point_abs_to_local(zero, m, s, ls);
  point_abs_to_local(zero, m, e, le);
  point_abs_to_local(zero, m, centre, lc);
  double to_start[3] = {ls[0] - lc[0], ls[1] - lc[1], ls[2] - lc[2]};
  double to_end[3] = {le[0] - lc[0], le[1] - lc[1], le[2] - lc[2]}, unit_end[3];
  if (report(c, __LINE__, "UF_VEC3_unitize(to_end, 0.0001, &magnitude, unit_end)",
             UF_VEC3_unitize(to_end, 0.0001, &magnitude, unit_end)) != 0)
    return;
  double start_dir[3], local_z[3] = {0, 0, 1};
  if (report(c, __LINE__, "UF_VEC3_unitize(to_start, 0.0001, &magnitude, start_dir)",
             UF_VEC3_unitize(to_start, 0.0001, &magnitude, start_dir)) != 0)
    return;
  // Measured in radians from start to end, counterclockwise about the local Z.
  double end_angle = 0;
  if (report(c, __LINE__, "UF_VEC3_angle_between(start_dir, unit_end, local_z, &end_angle)",
             UF_VEC3_angle_between(start_dir, unit_end, local_z, &end_angle)) != 0)
    return;
  UF_CURVE_arc_t arc;
  arc.matrix_tag = matrix;
  arc.start_angle = 0;
  arc.end_angle = end_angle;
  memcpy(arc.arc_center, lc, sizeof lc);
  // Taken from cs again because magnitude has been overwritten since; the start point's distance
  // sets the radius, and the end point only the angle.
  arc.radius = sqrt(cs[0] * cs[0] + cs[1] * cs[1] + cs[2] * cs[2]);
  tag_t curve = NULL_TAG;
  if (report(c, __LINE__, "UF_CURVE_create_arc(&arc, &curve)", UF_CURVE_create_arc(&arc, &curve)) != 0 ||
      curve == NULL_TAG)
    return;
  style_curve(c, curve, c.style.arc_colour);
  ++c.made->arcs;
}

/* MSYS: the frame from the operation's MCS, else from the statement. 0 when
   the statement does not hold nine numbers. */
int set_frame(conversion &c, const char *text) {
  // A given MCS wins over the statement: its nine numbers are not even read, and the host is asked
  // again at each MSYS.
  if (c.mcs != NULL_TAG) {
    tag_t matrix = NULL_TAG;
    if (report(c, __LINE__, "UF_CSYS_ask_csys_info(mcs, &matrix, origin)",
               UF_CSYS_ask_csys_info(c.mcs, &matrix, c.origin)) != 0 ||
        report(c, __LINE__, "UF_CSYS_ask_matrix_values(matrix, values)", UF_CSYS_ask_matrix_values(matrix, c.matrix)) != 0)
      return 0;
    c.have_frame = 1;
    return 1;
  }
  // Room for a tenth number lets a statement with too many be told from a proper one: ten values
  // leave n at 10, which the test for nine refuses.
  double v[10];
  int n = 0;
  const char *p = text;
  while (n < 10) {
    char *end = NULL;
    double value = strtod(p, &end);
    // strtod leaves end at p when no number follows, which ends the loop at the end of the text or
    // at a word.
    if (end == p) break;
    v[n++] = value;
    p = end;
    while (*p == ' ' || *p == ',') ++p;
  }
  if (n != 9) return 0;
  // Values 0 to 2 are the origin, 3 to 5 the X direction and 6 to 8 the Y direction; Z follows
  // from these two.
  memcpy(c.origin, v, sizeof c.origin);
  if (UF_MTX3_initialize(v + 3, v + 6, c.matrix) != 0) return 0;
  c.have_frame = 1;
  return 1;
}

void trim_line_end(char *line) {
  size_t n = strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r' || line[n - 1] == ' ')) line[--n] = '\0';
}

/* 1 to go on, 0 to end the conversion (message shown where there is one). */
int convert_line(conversion &c, const char *line) {
  // This test comes first so that a keyword inside a remark is not acted on.
  if (strstr(line, "$$")) return 1;
  if (const char *msys = strstr(line, "MSYS/")) return set_frame(c, msys + 5);
  // RAPID leaves no trace in the state, so the GOTO after it is drawn like any other move.
  if (strstr(line, "RAPID") || strstr(line, "FEDRAT/") || strstr(line, "PAINT/COLOR")) return 1;
  if (!c.have_frame) return 1;
  if (!c.in_cycle) {
    if (strstr(line, "CYCLE/")) {
      int keep = strstr(line, "CYCLE/ON") != NULL;
      parse_cls_cycle_params(line, &c.cycle, keep);
      c.in_cycle = 1;
      // The height held during the cycle is the Z of the last point before it, or 20.0 when no
      // point has been read.
      c.retract_z = c.have_position ? c.position[2] : 20.0;
      return 1;
    }
  } else {
    if (strstr(line, "CYCLE/OFF")) {
      c.in_cycle = 0;
      return 1;
    }
    if (strstr(line, "CYCLE/ON")) {
      parse_cls_cycle_params(line, &c.cycle, 1);
      return 1;
    }
  }
  if (const char *circle = strstr(line, "CIRCLE/")) {
    int times = 0;
    if (!parse_cls_circle(circle + 7, &c.circle, &times)) {
      char message[2200];
      snprintf(message, sizeof message, "取出 %s 的圆数据错误!", circle + 7);
      MY_show_message(message);
      return 0;
    }
    c.circle_pending = 1;
    return 1;
  }
  if (const char *go = strstr(line, "GOTO/")) {
    double p[3];
    if (!parse_cls_xyz(go + 5, &p[0], &p[1], &p[2])) {
      char message[2200];
      snprintf(message, sizeof message, "取出 %s 的xyz数据错误!", go + 5);
      MY_show_message(message);
      return 0;
    }
    if (!c.have_position) {
      /* the first point only places the tool */
    } else if (c.in_cycle) {
      // Holes draw nothing, but the tool is kept at the retract height above them. With a Z of 50
      // before the cycle, GOTO/10,20,-5 leaves the position at 10,20,50, where the first line
      // after the cycle starts.
      p[2] = c.retract_z;
    } else if (c.circle_pending) {
      draw_arc(c, p);
    } else {
      draw_line(c, p);
    }
    memcpy(c.position, p, sizeof p);
    c.have_position = 1;
    c.circle_pending = 0;
  }
  return 1;
}

}  // namespace

int clsf_to_curves(const char *source, tag_t mcs, const char *path, const clsf_curve_style *style,
                   clsf_curve_counts *made) {
  clsf_curve_counts scratch = {0, 0};
  // The scratch counts spare the drawing code a test for NULL.
  if (made == NULL) made = &scratch;
  made->lines = made->arcs = 0;
  FILE *f = kx_fopen(path, "r");
  if (f == NULL) {
    char message[600];
    snprintf(message, sizeof message, "找不到 %s 文件!", path);
    MY_show_message(message);
    return 0;
  }
  conversion c;
  // Zeroing means no frame, no position, no pending circle and no open cycle; nothing carries over
  // from an earlier file.
  memset(&c, 0, sizeof c);
  c.source = source;
  c.mcs = mcs;
  c.style = *style;
  c.made = made;
  char line[2000];
  int whole = 1;
  while (fgets(line, sizeof line, f) != NULL) {
    trim_line_end(line);
    if (line[0] == '\0') continue;
    if (!convert_line(c, line)) {
      whole = 0;
      // Leaving by break rather than return lets a failed statement reach fclose as well.
      break;
    }
  }
  fclose(f);
  return whole;
}
