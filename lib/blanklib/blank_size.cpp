/* The blank of one electrode of the single-electrode lists: the measured
   box plus allowances with smallest sizes, steps, entered and clamp sizes
   (read edition), or width and one further side fitted to stocked sizes
   (catalogue editions); round electrodes get a round blank. */
#define UF_CALL_SOURCE "blanklib"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "blanklib.h"
#include "call_report.h"
#include "my_func.h"

static const double kPi = 3.141592653589793;

double round_up_to_step(double v, double step) {
  if (!(step > 0)) step = 1;
  double whole = floor(v / step);
  double rest = v - whole * step;
  /* The quotient is judged at six decimals, so 45 / 5 with a binary rest of
     1e-15 stays 9 steps. */
  if (fabs(rest) < 1e-6 * step) rest = 0;
  if (step - rest < 1e-6 * step) whole += 1, rest = 0;
  return whole * step + (rest != 0 ? step : 0);
}

int ask_clamp_blank_size(tag_t solid, int round_height, double extra, double step, double *len, double *width,
                         double *height) {
  *len = *width = *height = 0;
  double l = 0, w = 0, h = 0;
  if (!read_obj_real_att(solid, "CLAMP_CALC_ELEC_KL_LEN", &l) || !read_obj_real_att(solid, "CLAMP_CALC_ELEC_KL_WIDTH", &w) ||
      !read_obj_real_att(solid, "CLAMP_CALC_ELEC_KL_HEIGHT", &h))
    return 0;
  h += extra;
  if (round_height) {
    if (!(step > 0)) step = 1;
    double whole = floor(h / step + 1e-9);
    double rest = h - whole * step;
    h = whole * step + (MY_equal_in_tol(0, rest, 0.05) ? 0 : step);
  }
  *len = l, *width = w, *height = h;
  return 1;
}

/* The size's text with n decimals, trailing zeros dropped; "***" for 5000. */
static void size_text(double v, int decimals, char out[64]) {
  if (v == BLANK_NO_SIZE) {
    snprintf(out, 64, "***");
    return;
  }
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  MY_format_decimals_trim(v, (unsigned)decimals, text);
  MY_copy_text(out, 64, text);
}

/* a, b and c joined by the separator, cut at a character boundary. */
static void join3(char *out, const char *a, const char *b, const char *c, const char *sep) {
  char joined[5 * FRAME_TEXT_BUFSIZE];
  snprintf(joined, sizeof joined, "%s%s%s%s%s", a, sep, b, sep, c);
  MY_copy_text(out, FRAME_TEXT_BUFSIZE, joined);
}

static void join2(char *out, const char *a, const char *b, const char *sep) {
  char joined[3 * FRAME_TEXT_BUFSIZE];
  snprintf(joined, sizeof joined, "%s%s%s", a, sep, b);
  MY_copy_text(out, FRAME_TEXT_BUFSIZE, joined);
}

static double extent(const blank_elec_node *node, int axis) { return node->box_max[axis] - node->box_min[axis]; }

/* The measured size text: three extents (or the entered real sizes) with
   the decimals given; round: "D", the diameter and the height. */
static void real_text(const blank_elec_node *node, int round, int decimals, const char *sep, char *out) {
  char a[64], b[64], c[64];
  if (round) {
    double d = node->use_input ? fmax(node->input_real_size[0], node->input_real_size[1]) : node->round_diam;
    double h = node->use_input ? node->input_real_size[2] : extent(node, 2);
    MY_format_decimals_trim(d, node->use_input ? 2 : 3, a);
    MY_format_decimals_trim(h, 2, b);
    char diameter[FRAME_TEXT_BUFSIZE];
    snprintf(diameter, sizeof diameter, "D%s", a);
    join2(out, diameter, b, sep);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    double v = node->use_input ? node->input_real_size[i] : extent(node, i);
    MY_format_decimals_trim(v, (unsigned)decimals, i == 0 ? a : i == 1 ? b : c);
  }
  join3(out, a, b, c, sep);
}

/* The read edition's rectangle: allowances, smallest sizes, steps, entered
   and clamp sizes, smallest first. */
static void read_rectangle(const blank_elec_node *node, const single_blank_settings *s, double size[3]) {
  const double *add = s->allowance;
  for (int i = 0; i < 3; ++i) {
    double base = node->use_input ? node->input_size[i] : extent(node, i);
    size[i] = base + (i < 2 ? 2 * add[i] : add[i]);
    if (size[i] < s->min_len[i]) size[i] = s->min_len[i];
    if (s->round_step[i]) size[i] = round_up_to_step(size[i], s->step[i]);
  }
  if (node->use_input && node->input_extra_add == 1)
    for (int i = 0; i < 3; ++i) size[i] = node->input_size[i];
  double l, w, h;
  if (s->use_clamp_size &&
      ask_clamp_blank_size(node->solid, s->clamp_round_height, s->clamp_extra, s->round_step[2] ? s->step[2] : 1, &l,
                           &w, &h))
    size[0] = l, size[1] = w, size[2] = h;
  if (s->smallest_first) sort_three_ascending(size);
}

/* The catalogue editions' rectangle: the width and one further side fitted
   to the table, the third side measured plus its allowance. */
static void fitted_rectangle(const blank_elec_node *node, const single_blank_settings *s, double size[3]) {
  const double *add = s->allowance;
  double x = node->use_input ? node->input_size[0] : extent(node, 0);
  double y = node->use_input ? node->input_size[1] : extent(node, 1);
  double z = node->use_input ? node->input_size[2] : extent(node, 2);
  if (s->fit == BLANK_FIT_HEIGHT_FREE) {
    kl_table_fit(s->table, y, add[1], x, 2 * add[0], &size[1], &size[0]);
    size[2] = z + add[2];
  } else {
    kl_table_fit(s->table, y, add[1], z, add[2], &size[1], &size[2]);
    size[0] = x + 2 * add[0];
  }
  if (node->use_input && node->input_extra_add == 1)
    for (int i = 0; i < 3; ++i) size[i] = node->input_size[i];
}

static void round_blank(const blank_elec_node *node, const single_blank_settings *s, double size[3]) {
  double d = node->round_diam, l = extent(node, 2);
  if (node->use_input) d = fmax(node->input_size[0], node->input_size[1]), l = node->input_size[2];
  size[0] = d + 2 * s->round_diam_add;
  size[1] = l + s->round_len_add;
  if (s->round_diam_5) size[0] = round_up_to_step(size[0], 5);
  if (s->round_len_5) size[1] = round_up_to_step(size[1], 5);
  if (node->use_input && node->input_extra_add == 1) size[0] = d, size[1] = l;
  double cl, cw, ch;
  if (s->use_clamp_size &&
      ask_clamp_blank_size(node->solid, s->clamp_round_height, s->clamp_extra, s->round_step[2] ? s->step[2] : 1, &cl,
                           &cw, &ch))
    size[0] = fmax(cl, cw), size[1] = ch;
  size[2] = 0;
}

void single_blank_size(const blank_elec_node *node, const single_blank_settings *s, single_blank *out) {
  memset(out, 0, sizeof *out);
  int decimals = s->decimals < 0 || s->decimals > 4 ? 4 : s->decimals;
  out->round = node->is_round && !s->round_with_rectangle;
  if (out->round) {
    round_blank(node, s, out->size);
    char d[64], l[64];
    MY_format_decimals_trim(out->size[0], (unsigned)decimals, d);
    MY_format_decimals_trim(out->size[1], (unsigned)decimals, l);
    MY_copy_text(out->sheet_text[0], 64, d);
    MY_copy_text(out->sheet_text[1], 64, l);
    memcpy(out->record_text, out->sheet_text, sizeof out->record_text);
    char dd[FRAME_TEXT_BUFSIZE];
    snprintf(dd, sizeof dd, "D%s", d);
    join2(out->sheet_blank, dd, l, s->separator);
    MY_copy_text(out->record_blank, sizeof out->record_blank, out->sheet_blank);
    real_text(node, 1, 2, s->separator, out->sheet_real);
    MY_copy_text(out->record_real, sizeof out->record_real, out->sheet_real);
    double rd = MY_round_to_decimals(out->size[0], (unsigned)decimals);
    double rl = MY_round_to_decimals(out->size[1], (unsigned)decimals);
    out->volume = kPi * (rd / 2) * (rd / 2) * rl;
    return;
  }
  if (s->fit == BLANK_FIT_NONE)
    read_rectangle(node, s, out->size);
  else
    fitted_rectangle(node, s, out->size);
  out->volume = 1;
  for (int i = 0; i < 3; ++i) {
    out->missing[i] = out->size[i] == BLANK_NO_SIZE;
    /* The catalogue editions show the stocked sizes with 2 decimals. */
    int fitted = s->fit != BLANK_FIT_NONE && (i == 1 || (s->fit == BLANK_FIT_HEIGHT_FREE ? i == 0 : i == 2));
    size_text(out->size[i], fitted ? 2 : decimals, out->sheet_text[i]);
    size_text(out->size[i], decimals, out->record_text[i]);
    /* A size that could not be had gives no volume, not one of a 5 m bar. */
    out->volume *= out->missing[i] ? 0 : MY_round_to_decimals(out->size[i], (unsigned)decimals);
  }
  join3(out->sheet_blank, out->sheet_text[0], out->sheet_text[1], out->sheet_text[2], s->separator);
  join3(out->record_blank, out->record_text[0], out->record_text[1], out->record_text[2], s->separator);
  real_text(node, 0, s->fit == BLANK_FIT_NONE ? 2 : 1, s->separator, out->sheet_real);
  real_text(node, 0, 2, s->separator, out->record_real);
}
