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
   holds no number, or "nan" or "inf" (no place and no length), ends the
   reading. */
static int read_numbers(const char *text, double *values, int max) {
  int count = 0;
  const char *at = text;
  while (count < max) {
    while (*at == ' ') ++at;
    char *end = NULL;
    double v = strtod(at, &end);
    if (end == at || !isfinite(v)) break;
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

/* One pass over a CLSF: the feed in force, the last feed given, the time so
   far, the lowest Z, the cycle and the circle waiting for their GOTO, and
   the previous move. */
typedef struct cls_pass {
  double rapid_feed, slow_len;
  int use_slow;
  double t, m, total, low, h;
  int in_cycle, have_point, circle_pending, times;
  cls_cycle_record cyc;
  cls_circle_record circle;
  cls_move prev;
} cls_pass;

/* The line without its line end and trailing blanks; 0 for an empty line
   or a comment. */
static int trim_cls_line(char *line) {
  size_t n = strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r' || line[n - 1] == ' ')) line[--n] = '\0';
  return n != 0 && !strstr(line, "$$");
}

/* RAPID, FEDRAT and PAINT/COLOR set the feed in force; 1 when the line
   says nothing more. */
static int take_feed(cls_pass *s, const char *line) {
  if (strstr(line, "RAPID")) {
    s->t = s->rapid_feed;
    return 1;
  }
  const char *feed_at = strstr(line, "FEDRAT/MMPM,");
  double v = 0;
  if (feed_at) {
    if (read_number_run(feed_at + 12, "0123456789.", &v)) s->t = s->m = v;
  } else if ((feed_at = strstr(line, "FEDRAT/")) != NULL) {
    if (read_number_run(feed_at + 7, "0123456789.", &v)) s->t = s->m = v;
  } else if (strstr(line, "PAINT/COLOR")) {
    s->t = s->m;
    return 1;
  }
  if (s->t == 0) s->t = s->rapid_feed;
  return 0;
}

/* CYCLE statements open, change and close a drilling cycle; 1 when the
   line says nothing more. */
static int take_cycle(cls_pass *s, const char *line) {
  if (s->in_cycle) {
    if (strstr(line, "CYCLE/OFF")) {
      s->in_cycle = 0;
      return 1;
    }
    if (strstr(line, "CYCLE/ON")) parse_cls_cycle_params(line, &s->cyc, 1);
    return 0;
  }
  if (!strstr(line, "CYCLE/")) return 0;
  parse_cls_cycle_params(line, &s->cyc, strstr(line, "CYCLE/ON") != NULL);
  s->in_cycle = 1;
  s->h = s->have_point ? s->prev.end[2] : 20;
  return 1;
}

static void forget_circle(cls_pass *s) {
  s->circle_pending = 0;
  s->times = 0;
}

/* The first point counts no time. */
static void take_first_point(cls_pass *s, const double p[3]) {
  s->have_point = 1;
  memset(&s->prev, 0, sizeof s->prev);
  s->prev.feed = s->t;
  /* a move of no length: the path starts here, not at the origin */
  memcpy(s->prev.start, p, sizeof s->prev.start);
  memcpy(s->prev.end, p, sizeof s->prev.end);
  s->prev.length = 0;
  forget_circle(s);
}

/* A hole of the cycle: rapid above it and down to the rapid depth, fed to
   the depth, rapid back up. */
static void take_cycle_point(cls_pass *s, const double p[3], double z0) {
  double above[3] = {p[0], p[1], s->h}, rapto[3] = {p[0], p[1], z0 + s->cyc.rapto};
  s->total += (distance3(s->prev.end, above) + distance3(above, rapto)) / s->rapid_feed;
  if (s->cyc.feed > 0.001) s->total += (s->cyc.rapto - s->cyc.fedto) / s->cyc.feed;
  s->total += (s->h - p[2]) / s->rapid_feed;
  s->t = s->rapid_feed;
  double kept = s->prev.length;
  memset(&s->prev, 0, sizeof s->prev);
  memcpy(s->prev.start, p, sizeof s->prev.start);
  memcpy(s->prev.end, above, sizeof above);
  s->prev.feed = s->rapid_feed;
  s->prev.length = kept;
  forget_circle(s);
}

/* The arc of the circle waiting for this GOTO: its length (a whole turn
   when TIMES is given) and the speed its radius allows. */
static double arc_move(const cls_pass *s, cls_move *next) {
  next->arc = 1;
  next->radius = s->circle.radius;
  memcpy(next->axis, s->circle.axis, sizeof next->axis);
  memcpy(next->centre, s->circle.centre, sizeof next->centre);
  double angle = 360;
  if (s->times <= 0) {
    double a[3], b[3], rad = 0;
    UF_VEC3_sub(next->start, next->centre, a);
    UF_VEC3_sub(next->end, next->centre, b);
    if (UF_CALL(UF_VEC3_angle_between(a, b, next->axis, &rad)) != 0) rad = 0;
    angle = rad * 180 / M_PI;
  }
  next->length = 2 * s->circle.radius * M_PI / 360 * angle;
  return radius_factor(s->circle.radius) * s->t;
}

/* With slow-down: the move's time slowed at both ends by the corner it
   makes with the previous move, and the previous move's slowed end. */
static void add_slowed_time(cls_pass *s, const cls_move *next, double speed) {
  double b = corner_factor(&s->prev, next);
  s->total += slowed_time(next->length, speed, s->slow_len, b, next->arc ? s->times : 0);
  double prev_speed = s->prev.arc ? s->prev.feed * radius_factor(s->prev.radius) : s->prev.feed;
  if (s->prev.length > 2 * s->slow_len)
    s->total += s->slow_len / (prev_speed * b);
  else
    s->total += s->prev.length / 2 / (prev_speed * b);
}

/* A feed or arc move to p after the previous one; a straight move shorter
   than 0.01 counts no time and leaves the previous move as it was. */
static void take_move(cls_pass *s, const double p[3]) {
  cls_move next;
  memset(&next, 0, sizeof next);
  next.feed = s->t;
  memcpy(next.start, s->prev.end, sizeof next.start);
  memcpy(next.end, p, sizeof next.end);
  double speed = s->t;
  if (s->circle_pending) {
    speed = arc_move(s, &next);
    if (!s->use_slow) s->total += next.length / s->t * (s->times > 0 ? s->times : 1);
  } else {
    next.length = distance3(next.start, next.end);
    if (next.length < 0.01) return;
    if (!s->use_slow) s->total += next.length / s->t;
  }
  if (s->use_slow) add_slowed_time(s, &next, speed);
  s->prev = next;
  forget_circle(s);
}

/* A GOTO point: the lowest Z, then the first point, a hole of the cycle or
   a move. */
static void take_point(cls_pass *s, double p[3]) {
  double z0 = 0;
  if (s->in_cycle) {
    z0 = p[2];
    p[2] = z0 + s->cyc.fedto;
  }
  s->low = s->have_point ? (p[2] < s->low ? p[2] : s->low) : p[2];
  if (!s->have_point)
    take_first_point(s, p);
  else if (s->in_cycle)
    take_cycle_point(s, p, z0);
  else
    take_move(s, p);
}

/* One line of the file; 0 after the message when a CIRCLE or GOTO
   statement cannot be read. */
static int take_cls_line(cls_pass *s, char *line) {
  if (!trim_cls_line(line) || take_feed(s, line) || take_cycle(s, line)) return 1;
  const char *at = strstr(line, "CIRCLE/");
  if (at) {
    if (!parse_cls_circle(at + 7, &s->circle, &s->times)) {
      show_statement_error("calc_cls_path_time_and_z_dept_03:", line, "calc_cls_path_time_and_z_dept_04:");
      return 0;
    }
    s->circle_pending = 1;
    return 1;
  }
  at = strstr(line, "GOTO/");
  if (!at) return 1;
  double p[3];
  if (!parse_cls_xyz(at + 5, &p[0], &p[1], &p[2])) {
    show_statement_error("calc_cls_path_time_and_z_dept_03:", line, "calc_cls_path_time_and_z_dept_05:");
    return 0;
  }
  take_point(s, p);
  return 1;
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
  cls_pass s;
  memset(&s, 0, sizeof s);
  s.rapid_feed = rapid_feed;
  s.slow_len = slow_len;
  s.use_slow = use_slow;
  s.t = rapid_feed;
  s.h = 20;
  char line[CLS_LINE_BUFSIZE];
  while (fgets(line, sizeof line, f))
    if (!take_cls_line(&s, line)) {
      fclose(f);
      return 0;
    }
  fclose(f);
  /* A file without a point has neither time nor depth: not 0 minutes at Z 0. */
  if (!s.have_point) return 0;
  if (s.use_slow) s.total += last_end_time(&s.prev, slow_len);
  if (!isfinite(s.total) || s.total > CLS_TIME_LIMIT || s.total < 0) s.total = 0;
  *minutes = s.total;
  *lowest_z = s.have_point ? s.low : 0;
  return 1;
}
