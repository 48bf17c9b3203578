/* The CLSF reader of the program sheets: machining time and lowest Z of a
   CLSF file by the sheets' time model (feeds, rapid moves, arcs, drilling
   cycles and, when asked, slow-down before and after corners). */
#define UF_CALL_SOURCE "progsheetlib"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "kx_win.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_ui.h"

/* Lines of a CLSF file are read up to this length. */
#define CLS_LINE_BUFSIZE 2000
/* A time outside 0..this (minutes) is no time at all. */
#define CLS_TIME_LIMIT 50000.0

/* The number text at s: a run of characters a number is made of, cut at
   the first other one; 1 when it held one. */
static int read_number_run(const char *s, const char *allowed, double *value) {
  char buf[64];
  size_t n = 0;
  while (s[n] && strchr(allowed, s[n]) && n < sizeof buf - 1) {
    buf[n] = s[n];
    ++n;
  }
  buf[n] = '\0';
  if (n == 0) return 0;
  *value = atof(buf);
  return 1;
}

/* Up to max comma-separated numbers of text; the count read. A field that
   holds no number ends the reading. */
static int read_numbers(const char *text, double *values, int max) {
  int count = 0;
  const char *at = text;
  while (count < max) {
    while (*at == ' ') ++at;
    char *end = NULL;
    double v = strtod(at, &end);
    if (end == at) break;
    values[count++] = v;
    while (*end == ' ') ++end;
    if (*end != ',') break;
    at = end + 1;
  }
  return count;
}

int parse_cls_xyz(const char *text, double *x, double *y, double *z) {
  double v[3];
  if (read_numbers(text, v, 3) < 3) return 0;
  *x = v[0];
  *y = v[1];
  *z = v[2];
  return 1;
}

int parse_cls_circle(const char *text, cls_circle_record *circle, int *times) {
  double v[7];
  *times = 0;
  if (read_numbers(text, v, 7) < 7) return 0;
  for (int i = 0; i < 3; ++i) {
    circle->centre[i] = v[i];
    circle->axis[i] = -v[3 + i];
  }
  circle->radius = v[6];
  const char *t = strstr(text, "TIMES");
  if (t) {
    /* the first run of digits after the word and the one character after it */
    t += 5;
    while (*t && (*t < '0' || *t > '9')) ++t;
    char digits[32];
    size_t n = 0;
    while (t[n] >= '0' && t[n] <= '9' && n < sizeof digits - 2) {
      digits[n] = t[n];
      ++n;
    }
    if (n > 0 && t[n]) {
      digits[n] = t[n];
      ++n;
    }
    digits[n] = '\0';
    *times = atoi(digits);
  }
  return 1;
}

int parse_cls_cycle_params(const char *text, cls_cycle_record *cycle, int keep) {
  static const char *const keys[4] = {"STEP,", "RAPTO,", "FEDTO,", "MMPM,"};
  double *fields[4] = {&cycle->step, &cycle->rapto, &cycle->fedto, &cycle->feed};
  if (!keep) memset(cycle, 0, sizeof *cycle);
  for (int i = 0; i < 4; ++i) {
    const char *at = strstr(text, keys[i]);
    double v = 0;
    if (at && read_number_run(at + strlen(keys[i]), "0123456789-.", &v)) *fields[i] = v;
  }
  return 1;
}

/* One move of the time model. */
typedef struct cls_move {
  int arc;
  double feed;
  double start[3], end[3];
  double length;
  double radius, axis[3], centre[3];
} cls_move;

static double distance3(const double a[3], const double b[3]) {
  double d = 0;
  UF_VEC3_distance(a, b, &d);
  return d;
}

/* The speed factor of an arc of radius r. */
static double radius_factor(double r) {
  if (r >= 3) return 1;
  if (r > 0.5) return r / 3;
  return 2 * r;
}

/* K: the previous move's direction at its end, reversed; M: the new move's
   at its start; out: a unit vector, 0 when the direction has no length. */
static int move_direction(const cls_move *m, int at_end, double out[3]) {
  double v[3], r[3];
  if (!m->arc) {
    for (int i = 0; i < 3; ++i) v[i] = at_end ? m->start[i] - m->end[i] : m->end[i] - m->start[i];
  } else if (at_end) {
    UF_VEC3_sub(m->end, m->centre, r);
    UF_VEC3_cross(r, m->axis, v);
  } else {
    UF_VEC3_sub(m->start, m->centre, r);
    UF_VEC3_cross(m->axis, r, v);
  }
  double mag = 0;
  UF_VEC3_mag(v, &mag);
  if (!(mag > 1e-5)) return 0;
  return UF_CALL(UF_VEC3_unitize(v, 1e-5, &mag, out)) == 0;
}

/* The corner factor b between the previous move and the new one: the angle
   between the way back and the way on over 180, so a straight run is 1, a
   right angle 1/2 and a slight bend close to 1 (as the machining-time
   estimate counts corners); an angle below half a degree counts straight. */
static double corner_factor(const cls_move *previous, const cls_move *next) {
  double k[3], m[3];
  if (!move_direction(previous, 1, k) || !move_direction(next, 0, m)) return 1;
  double small = 0, large = 0;
  if (UF_CALL(UF_MODL_ask_vector_angle(k, m, &small, &large)) != 0) return 1;
  double beta = small * 180 / M_PI;
  if (beta < 0.5) beta = 180;
  return beta / 180;
}

/* The slow-down before the path's last stop, which no next move adds. */
static double last_end_time(const cls_move *last, double d) {
  if (!(last->length > 0) || !(last->feed > 0)) return 0;
  double speed = last->arc ? last->feed * radius_factor(last->radius) : last->feed;
  return (last->length > 2 * d ? d : last->length / 2) / speed;
}

/* Time of a move of length s at speed v with slow-down d on both ends,
   repeated n times (n > 0) for its middle part. */
static double slowed_time(double s, double v, double d, double b, int n) {
  if (s > 2 * d) return (s - 2 * d) / v * (n > 0 ? n : 1) + d / (v * b);
  return s / 2 / (v * b);
}

/* The catalogue texts a and b around the statement, in a message box. */
static void show_statement_error(const char *first_key, const char *statement, const char *last_key) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(first_key, a, PROGSHEET_CATALOGUE) || !read_lang_text(last_key, b, PROGSHEET_CATALOGUE)) return;
  size_t size = strlen(a) + strlen(statement) + strlen(b) + 3;
  char *text = (char *)malloc(size);
  if (!text) return;
  snprintf(text, size, "%s %s %s", a, statement, b);
  uc1601(text, 1);
  free(text);
}

int calc_cls_path_time_and_z_dept(double rapid_feed, double slow_len, int use_slow, const char *cls_path,
                                  double *minutes, double *lowest_z) {
  *minutes = 0;
  *lowest_z = 0;
  FILE *f = kx_fopen(cls_path, "r");
  if (!f) {
    show_statement_error("calc_cls_path_time_and_z_dept_01:", cls_path, "calc_cls_path_time_and_z_dept_02:");
    return 0;
  }
  double t = rapid_feed, m = 0, total = 0, low = 0, h = 20;
  int in_cycle = 0, have_point = 0, circle_pending = 0, times = 0;
  cls_cycle_record cyc;
  cls_circle_record circle;
  cls_move prev;
  memset(&cyc, 0, sizeof cyc);
  memset(&circle, 0, sizeof circle);
  memset(&prev, 0, sizeof prev);
  char line[CLS_LINE_BUFSIZE];
  while (fgets(line, sizeof line, f)) {
    size_t n = strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r' || line[n - 1] == ' ')) line[--n] = '\0';
    if (n == 0 || strstr(line, "$$")) continue;
    if (strstr(line, "RAPID")) {
      t = rapid_feed;
      continue;
    }
    const char *feed_at = strstr(line, "FEDRAT/MMPM,");
    double v = 0;
    if (feed_at) {
      if (read_number_run(feed_at + 12, "0123456789.", &v)) t = m = v;
    } else if ((feed_at = strstr(line, "FEDRAT/")) != NULL) {
      if (read_number_run(feed_at + 7, "0123456789.", &v)) t = m = v;
    } else if (strstr(line, "PAINT/COLOR")) {
      t = m;
      continue;
    }
    if (t == 0) t = rapid_feed;
    if (in_cycle) {
      if (strstr(line, "CYCLE/OFF")) {
        in_cycle = 0;
        continue;
      }
      if (strstr(line, "CYCLE/ON")) parse_cls_cycle_params(line, &cyc, 1);
    } else if (strstr(line, "CYCLE/")) {
      parse_cls_cycle_params(line, &cyc, strstr(line, "CYCLE/ON") != NULL);
      in_cycle = 1;
      h = have_point ? prev.end[2] : 20;
      continue;
    }
    const char *at = strstr(line, "CIRCLE/");
    if (at) {
      if (!parse_cls_circle(at + 7, &circle, &times)) {
        show_statement_error("calc_cls_path_time_and_z_dept_03:", line, "calc_cls_path_time_and_z_dept_04:");
        fclose(f);
        return 0;
      }
      circle_pending = 1;
      continue;
    }
    at = strstr(line, "GOTO/");
    if (!at) continue;
    double p[3], z0 = 0;
    if (!parse_cls_xyz(at + 5, &p[0], &p[1], &p[2])) {
      show_statement_error("calc_cls_path_time_and_z_dept_03:", line, "calc_cls_path_time_and_z_dept_05:");
      fclose(f);
      return 0;
    }
    if (in_cycle) {
      z0 = p[2];
      p[2] = z0 + cyc.fedto;
    }
    low = have_point ? (p[2] < low ? p[2] : low) : p[2];
    if (!have_point) {
      /* the first point counts no time */
      have_point = 1;
      memset(&prev, 0, sizeof prev);
      prev.feed = t;
      /* a move of no length: the path starts here, not at the origin */
      memcpy(prev.start, p, sizeof p);
      memcpy(prev.end, p, sizeof p);
      prev.length = 0;
      circle_pending = 0;
      times = 0;
      continue;
    }
    if (in_cycle) {
      double above[3] = {p[0], p[1], h}, rapto[3] = {p[0], p[1], z0 + cyc.rapto};
      total += (distance3(prev.end, above) + distance3(above, rapto)) / rapid_feed;
      if (cyc.feed > 0.001) total += (cyc.rapto - cyc.fedto) / cyc.feed;
      total += (h - p[2]) / rapid_feed;
      t = rapid_feed;
      double kept = prev.length;
      memset(&prev, 0, sizeof prev);
      memcpy(prev.start, p, sizeof p);
      memcpy(prev.end, above, sizeof above);
      prev.feed = rapid_feed;
      prev.length = kept;
      circle_pending = 0;
      times = 0;
      continue;
    }
    cls_move next;
    memset(&next, 0, sizeof next);
    next.feed = t;
    memcpy(next.start, prev.end, sizeof p);
    memcpy(next.end, p, sizeof p);
    double speed = t;
    if (circle_pending) {
      next.arc = 1;
      next.radius = circle.radius;
      memcpy(next.axis, circle.axis, sizeof next.axis);
      memcpy(next.centre, circle.centre, sizeof next.centre);
      double angle = 360;
      if (times <= 0) {
        double a[3], b[3], rad = 0;
        UF_VEC3_sub(next.start, next.centre, a);
        UF_VEC3_sub(next.end, next.centre, b);
        if (UF_CALL(UF_VEC3_angle_between(a, b, next.axis, &rad)) != 0) rad = 0;
        angle = rad * 180 / M_PI;
      }
      next.length = 2 * circle.radius * M_PI / 360 * angle;
      speed = radius_factor(circle.radius) * t;
      if (!use_slow) total += next.length / t * (times > 0 ? times : 1);
    } else {
      next.length = distance3(next.start, next.end);
      if (next.length < 0.01) continue; /* no time, and the previous move stays */
      if (!use_slow) total += next.length / t;
    }
    if (use_slow) {
      double b = corner_factor(&prev, &next);
      total += slowed_time(next.length, speed, slow_len, b, next.arc ? times : 0);
      double prev_speed = prev.arc ? prev.feed * radius_factor(prev.radius) : prev.feed;
      if (prev.length > 2 * slow_len)
        total += slow_len / (prev_speed * b);
      else
        total += prev.length / 2 / (prev_speed * b);
    }
    prev = next;
    circle_pending = 0;
    times = 0;
  }
  fclose(f);
  if (use_slow && have_point) total += last_end_time(&prev, slow_len);
  if (total > CLS_TIME_LIMIT || total < 0) total = 0;
  *minutes = total;
  *lowest_z = have_point ? low : 0;
  return 1;
}
