/* The electrode layout's rules without host calls. */
#include "layout_rules.h"

#include <ctype.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "elec_name_rules.h"
#include "my_func.h"

/* ---- turn tables ---- */

int layout_vector_axis_code(const double dir[3]) {
  // Z is tested first, then X, then Y, so a slanted vector goes to the earliest axis that reaches
  // 0.5: (0.6, 0, 0.8) gives 1 and (0.7, 0.7, 0) gives 3. The Y codes run against the sign, +Y
  // being -2. A unit vector has a component of at least 0.577, so the last return serves shorter
  // vectors such as a zero one.
  if (dir[2] >= 0.5) return 1;
  if (dir[2] <= -0.5) return -1;
  if (dir[0] >= 0.5) return 3;
  if (dir[0] <= -0.5) return -3;
  if (dir[1] >= 0.5) return -2;
  if (dir[1] <= -0.5) return 2;
  return 1;
}

/* direction | first axis (-1 none, 0 X, 1 Y), degrees | 180 for quadrants |
   270 (X shorter) for quadrants | second turn by side-face code 1, -1, 2,
   -2, 3, -3 */
typedef struct turn_row {
  int dir;
  int axis;
  double degrees;
  int half_turn[2];
  int quarter_270[2];
  int side_face[6];
} turn_row;
// Read with the codes of layout_vector_axis_code, each first turn brings the direction to -Z: code
// 3 is +X, and 90 degrees about Y takes +X down. Code -1 points there already and has no axis.
static const turn_row kTurnRows[] = {
    {1, 1, 180.0, {1, 2}, {2, 3}, {0, 0, 0, 180, 90, 270}},
    {2, 0, 90.0, {3, 4}, {1, 4}, {0, 180, 0, 0, 270, 90}},
    {-2, 0, -90.0, {1, 2}, {2, 3}, {180, 0, 0, 0, 270, 90}},
    {3, 1, 90.0, {1, 4}, {1, 2}, {270, 90, 0, 180, 0, 0}},
    {-3, 1, -90.0, {2, 3}, {3, 4}, {90, 270, 0, 180, 0, 0}},
    {-1, -1, 0.0, {3, 4}, {1, 4}, {0, 0, 0, 180, 270, 90}},
};
// Column order of side_face. The angles bring the marked face to -Y after the first turn: for
// direction 1 a face towards +X (code 3) is turned to -X by the 180 degrees about Y, and 90 about
// Z takes it to -Y. The two faces along the burn direction cannot be brought there by a turn about
// Z and hold 0.
static const int kSideFaceCodes[6] = {1, -1, 2, -2, 3, -3};

// Direction 0 is read as 1; a code outside the table gives NULL, which the callers must test.
static const turn_row *turn_row_of(int dir) {
  if (dir == 0) dir = 1;
  for (size_t i = 0; i < sizeof kTurnRows / sizeof kTurnRows[0]; ++i)
    if (kTurnRows[i].dir == dir) return &kTurnRows[i];
  return NULL;
}

static int in_pair(const int pair[2], int value) { return value == pair[0] || value == pair[1]; }

int layout_first_turn(int dir, int *axis, double *degrees) {
  const turn_row *row = turn_row_of(dir);
  if (row == NULL) return 0;
  *axis = row->axis;
  *degrees = row->degrees;
  return 1;
}

// Carries the first turn over to the record by arithmetic, taking elec_center as the fixed middle
// of the box. Of the reference point only Z is brought along; X and Y keep their old values. A
// second call would turn the record again.
int layout_first_turn_record(spark_layout_record *rec) {
  const turn_row *row = turn_row_of(rec->elec_dir);
  if (row == NULL) return 0;
  const double *c = rec->elec_center;
  double h[3];
  // The half sizes are taken before the cases below overwrite the box.
  for (int a = 0; a < 3; ++a) h[a] = (rec->elec_box_max[a] - rec->elec_box_min[a]) / 2.0;
  double *r = rec->elec_point;
  switch (row->dir) {
    case 1:
      // Half a turn mirrors Z about the centre: with the centre at 10, a point at 14 goes to 6.
      // The box keeps its extents.
      r[2] = 2.0 * c[2] - r[2];
      break;
    case 2:
    case -2:
      r[2] = c[2] + (row->dir == 2 ? r[1] - c[1] : c[1] - r[1]);
      rec->elec_box_min[1] = c[1] - h[2], rec->elec_box_max[1] = c[1] + h[2];
      rec->elec_box_min[2] = c[2] - h[1], rec->elec_box_max[2] = c[2] + h[1];
      break;
    case 3:
    case -3:
      r[2] = c[2] + (row->dir == 3 ? c[0] - r[0] : r[0] - c[0]);
      rec->elec_box_min[0] = c[0] - h[2], rec->elec_box_max[0] = c[0] + h[2];
      rec->elec_box_min[2] = c[2] - h[0], rec->elec_box_max[2] = c[2] + h[0];
      break;
    default:
      break;
  }
  return 1;
}

int layout_corner_quadrants(int dir, int half_turn[2], int quarter_270[2]) {
  const turn_row *row = turn_row_of(dir);
  if (row == NULL) return 0;
  memcpy(half_turn, row->half_turn, sizeof row->half_turn);
  memcpy(quarter_270, row->quarter_270, sizeof row->quarter_270);
  return 1;
}

// Brings the longer side along X. Rounding to two decimals first keeps noise from turning a square
// piece: 20.001 against 20.004 counts as equal and gives 0.
static int long_side_turn(double x, double y) {
  return MY_round_to_decimals(x, 2) < MY_round_to_decimals(y, 2) ? 90 : 0;
}

// For direction 1 and a chamfer in quadrant 2, a 30 x 20 piece gets 180 degrees and a 20 x 30
// piece 270; in quadrant 4 they get 0 and 90. A known side face decides without regard to the
// longer side. A quadrant or side code of 0 falls back to the longer side.
int layout_second_turn(int rule, int dir, double x, double y, int quadrant, int side_code) {
  const turn_row *row = turn_row_of(dir);
  if (row == NULL) return 0;
  if (rule == LAYOUT_RULE_SIDE_FACE && side_code != 0) {
    for (int col = 0; col < 6; ++col)
      if (kSideFaceCodes[col] == side_code) return row->side_face[col];
    return long_side_turn(x, y);
  }
  if (rule == LAYOUT_RULE_CHAMFER_CORNER && quadrant != 0) {
    int angle = in_pair(row->half_turn, quadrant) ? 180 : 0;
    if (MY_round_to_decimals(x, 2) < MY_round_to_decimals(y, 2)) angle = in_pair(row->quarter_270, quadrant) ? 270 : 90;
    return angle;
  }
  return long_side_turn(x, y);
}

void layout_swap_xy(spark_layout_record *rec) {
  // Both half sizes are read before the box is written, as each new side is built from the other
  // one.
  double hx = (rec->elec_box_max[0] - rec->elec_box_min[0]) / 2.0;
  double hy = (rec->elec_box_max[1] - rec->elec_box_min[1]) / 2.0;
  const double *c = rec->elec_center;
  rec->elec_box_min[0] = c[0] - hy, rec->elec_box_max[0] = c[0] + hy;
  rec->elec_box_min[1] = c[1] - hx, rec->elec_box_max[1] = c[1] + hx;
}

/* ---- standard blank widths ---- */

/* Longest word the width reader keeps. */
#define WIDTH_WORD_MAX 78

/* The next word of the file into word (empty for an empty word between two
   separators); 0 at the end of the file with no word. */
static int next_word(FILE *file, char word[WIDTH_WORD_MAX + 1], int *at_end) {
  size_t len = 0;
  int too_long = 0, c = 0, any = 0;
  while ((c = fgetc(file)) != EOF) {
    // A separator alone counts as something read, so two in a row answer 1 with an empty word and
    // do not look like the end of the file.
    any = 1;
    if (c == ' ' || c == ',' || c == '\n' || c == '\r' || c == '\t') break;
    if (len < WIDTH_WORD_MAX)
      word[len++] = (char)c;
    else
      too_long = 1;
  }
  // An overlong word becomes empty instead of being cut, so its first part cannot pass for the key
  // or a number; the parser skips it.
  word[too_long ? 0 : len] = '\0';
  *at_end = c == EOF;
  return any;
}

/* Appends a width, growing the array; 0 when memory runs out. */
static int push_width(double **widths, int *n, int *room, double value) {
  // Grows while one slot is still spare: to 32 at first, to 64 at 31 widths. When realloc fails
  // the old block stays valid and in *widths, so the caller can still free it.
  if (*n + 1 >= *room) {
    int grown = *room == 0 ? 32 : 2 * *room;
    double *more = (double *)realloc(*widths, (size_t)grown * sizeof(double));
    if (more == NULL) return 0;
    *widths = more;
    *room = grown;
  }
  (*widths)[(*n)++] = value;
  return 1;
}

/* Checks and rounds the widths read; WIDTHS_OK or the reason. */
static int check_widths(double *widths, int n) {
  // The empty list is tested first, as widths may be null then. The negated comparisons also catch
  // values that are not numbers. A stray word reads as 0 through strtod, so 10 abc 20 ends as not
  // ascending.
  if (n == 0 || !(widths[0] > 0.0) || !isfinite(widths[0])) return WIDTHS_FIRST_NOT_POSITIVE;
  for (int i = 1; i < n; ++i)
    if (!(widths[i] > widths[i - 1]) || !isfinite(widths[i])) return WIDTHS_NOT_ASCENDING;
  for (int i = 0; i < n; ++i) widths[i] = MY_round_to_decimals(widths[i], 2);
  return WIDTHS_OK;
}

int layout_parse_widths(FILE *file, double **widths, int *count) {
  char word[WIDTH_WORD_MAX + 1];
  int at_end = 0, in_list = 0, n = 0, room = 0, ended = 0, reason = WIDTHS_OK;
  double *list = NULL;
  // Words before the key are skipped, and the list runs up to the written word EOF, which is not
  // the end of the file itself: pw_elec_material: 10,15 20 EOF gives 10, 15 and 20.
  while (!ended && reason == WIDTHS_OK && next_word(file, word, &at_end)) {
    if (!in_list) {
      in_list = strcmp(word, "pw_elec_material:") == 0;
    } else if (strcmp(word, "EOF") == 0) {
      ended = 1;
    } else if (word[0] != '\0' && !push_width(&list, &n, &room, strtod(word, NULL))) {
      reason = WIDTHS_NO_MEMORY;
    }
    // Tested after the word is handled, so a closing EOF without a line break behind it still
    // counts.
    if (at_end) break;
  }
  if (reason == WIDTHS_OK) reason = !in_list ? WIDTHS_NO_KEY : !ended ? WIDTHS_NO_END : check_widths(list, n);
  // On failure the caller gets a null array and 0, not half a list; on success it owns the array.
  if (reason != WIDTHS_OK) {
    free(list);
    list = NULL;
    n = 0;
  }
  *widths = list;
  *count = n;
  return reason;
}

// The widths must ascend, so the first fit is the narrowest. With 10, 15, 20 and a side of 1, an
// extent of 12.5 fits 15 - 2 = 13 and gives index 1. An extent too wide for them all gives the
// last index, and an empty list gives -1.
int layout_width_class(const double *widths, int count, double y_extent, double side) {
  double y = MY_round_to_decimals(y_extent, 2);
  for (int i = 0; i < count; ++i)
    if (y <= widths[i] - 2.0 * side) return i;
  return count - 1;
}

/* ---- row names ---- */

/* Digit widths the numbered names are written with. */
#define ROW_NAME_MAX_DIGITS 7

int get_number_merge_nam(const char *prefix, int number, int digit_width, char *out, size_t size) {
  if (size > 0) out[0] = '\0';
  // The limit keeps the zeros within the padding buffer. Prefix E, number 7 and width 3 give E007;
  // 1234 is longer than the width and goes out unpadded as E1234.
  if (digit_width < 0 || digit_width > ROW_NAME_MAX_DIGITS) return 0;
  char digits[32];
  snprintf(digits, sizeof digits, "%d", number);
  int zeros = digit_width - (int)strlen(digits);
  char padding[ROW_NAME_MAX_DIGITS + 1] = "";
  for (int i = 0; i < zeros; ++i) padding[i] = '0';
  padding[zeros > 0 ? zeros : 0] = '\0';
  snprintf(out, size, "%s%s%s", prefix, padding, digits);
  return 1;
}

int row_naming_start(const char *start_name, row_naming *naming) {
  memset(naming, 0, sizeof *naming);
  size_t len = strlen(start_name);
  // The length test makes sure that prefix and terminator fit in the copy further down.
  if (len == 0 || len >= sizeof naming->prefix) return 0;
  unsigned char last = (unsigned char)start_name[len - 1];
  if (isdigit(last)) {
    char prefix[sizeof naming->prefix];
    divide_elec_name(start_name, prefix, sizeof prefix, &naming->number, &naming->digit_width);
    snprintf(naming->prefix, sizeof naming->prefix, "%s", prefix);
    return 1;
  }
  if (isalpha(last)) {
    naming->lettered = 1;
    memcpy(naming->prefix, start_name, len - 1);
    naming->prefix[len - 1] = '\0';
    // The letter is kept as an upper-case character code, which row_naming_next counts up: a start
    // name Ec goes on as EC, ED.
    naming->number = toupper(last);
    return 1;
  }
  return 0;
}

int row_naming_next(row_naming *naming, char *out, size_t size) {
  if (!naming->lettered) {
    if (!get_number_merge_nam(naming->prefix, naming->number, naming->digit_width, out, size)) return 0;
    naming->number++;
    return 1;
  }
  snprintf(out, size, "%s%c", naming->prefix, (char)naming->number);
  naming->number++;
  // After Z the prefix takes on a Z and the letter starts again: EY, EZ, EZA, EZB.
  if (naming->number > 'Z') {
    size_t len = strlen(naming->prefix);
    if (len + 1 < sizeof naming->prefix) {
      naming->prefix[len] = 'Z';
      naming->prefix[len + 1] = '\0';
    }
    naming->number = 'A';
  }
  return 1;
}

void layout_cut_group_name(const char *name, size_t max_bytes, char *out, size_t size) {
  // Cuts from the front and keeps the end: ABCDEF at 4 bytes gives CDEF. Where a two-byte
  // character straddles the limit it goes whole, so the result can be a byte shorter.
  size_t len = strlen(name), start = 0;
  /* Walk the characters from the front: a lead byte of code page 936
     (0x81..0xFE) takes the next byte with it. */
  while (len - start > max_bytes) {
    unsigned char c = (unsigned char)name[start];
    start += (c >= 0x81 && c <= 0xFE && name[start + 1] != '\0') ? 2 : 1;
  }
  MY_copy_text(out, size, name + start);
}

/* ---- row walk ---- */

void row_walk_start_sublist(row_cursor *cursor, const row_rules *rules, double prev_width, double width) {
  // From centre to centre it is half of each width plus the gap: widths 20 and 30 with gap 5 move
  // it by 30, or 80 with the extra 50. The closed row makes the next piece open one without a
  // further step.
  if (!cursor->first_sublist) cursor->centre_y += (prev_width + width) / 2.0 + rules->row_gap + (rules->add_50 ? 50.0 : 0.0);
  cursor->first_sublist = 0;
  cursor->row_open = 0;
}

/* Whether the piece cannot join the open row. */
static int row_breaks(const row_cursor *cursor, const row_rules *rules, const double ext[3], int later) {
  // The rise is measured from the row's first piece, and only upwards. With keep_copies the piece
  // and its later copies must fit together: at x 50, length 20, spacing 5 and two copies to come,
  // the row would reach 50 + 25 * 3 = 125.
  if (cursor->x + rules->spacing + ext[0] > rules->max_length) return 1;
  if (ext[2] - cursor->first_z > rules->max_rise) return 1;
  if (MY_round_to_decimals(ext[0], 2) >= rules->long_length) return 1;
  return rules->keep_copies && later > 0 && cursor->x + (ext[0] + rules->spacing) * (later + 1) > rules->max_length;
}

void row_walk_place(row_cursor *cursor, const row_rules *rules, double width, const double ext[3], int later,
                    int first_of_sublist, row_step *step) {
  memset(step, 0, sizeof *step);
  if (first_of_sublist || !cursor->row_open) {
    step->new_row = 1;
  } else if (row_breaks(cursor, rules, ext, later)) {
    step->close_before = 1;
    step->new_row = 1;
    cursor->centre_y += rules->row_gap + width;
  }
  if (step->new_row) {
    // Cancels the spacing added to each piece, so a row starts at 0. With spacing 5, pieces of 20
    // and 30 get left edges 0 and 25, and x ends at 55, the row length without a trailing gap. A
    // piece that opens a row is not tested against max_length again.
    cursor->x = -rules->spacing;
    cursor->max_y = ext[1];
    cursor->max_z = ext[2];
    cursor->first_z = ext[2];
    cursor->row_open = 1;
    cursor->rows++;
  } else {
    if (ext[1] > cursor->max_y) cursor->max_y = ext[1];
    if (ext[2] > cursor->max_z) cursor->max_z = ext[2];
  }
  step->left = cursor->x + rules->spacing;
  step->centre_y = cursor->centre_y;
  cursor->x += ext[0] + rules->spacing;
}

void row_size_text(const row_cursor *cursor, const char *label, char *out, size_t size) {
  // Reads the running totals, which row_walk_place resets when it opens a row; the text of a
  // finished row needs the cursor as it was before that call.
  char x[64], y[64], z[64];
  MY_format_decimals_trim(cursor->x, 2, x);
  MY_format_decimals_trim(cursor->max_y, 2, y);
  MY_format_decimals_trim(cursor->max_z, 2, z);
  if (label != NULL && label[0] != '\0')
    snprintf(out, size, "%sx%sx%s (%s)", x, y, z, label);
  else
    snprintf(out, size, "%sx%sx%s", x, y, z);
}

void row_group_label(int rough, int middle, int finish, char *out, size_t size) {
  const struct {
    const char *letter;
    int count;
  } parts[3] = {{"R", rough}, {"M", middle}, {"F", finish}};
  size_t used = 0;
  if (size > 0) out[0] = '\0';
  for (int i = 0; i < 3; ++i) {
    if (parts[i].count <= 0 || used >= size) continue;
    // snprintf answers the length it wanted, so used can pass size; the test above then ends the
    // text. Two rough and one finish give R2+F1.
    int n = snprintf(out + used, size - used, "%s%s%d", used > 0 ? "+" : "", parts[i].letter, parts[i].count);
    if (n > 0) used += (size_t)n;
  }
}

int row_group_rank(int rough, int middle, int finish) {
  /* rough, middle, finish: the groups laid first, in this order */
  static const int kFirst[9][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1},
                                   {2, 0, 1}, {1, 0, 2}, {2, 0, 2}, {3, 0, 3}};
  for (int i = 0; i < 9; ++i)
    if (kFirst[i][0] == rough && kFirst[i][1] == middle && kFirst[i][2] == finish) return i;
  // Groups outside the table share one rank behind the nine listed.
  return 100;
}

/* ---- footprints ---- */

void site_anchor_shift(int anchor, const double box_min[3], const double box_max[3], const double target[3],
                       double shift[2]) {
  // The anchor codes must agree with site_footprint_rect. Anchor 2 is the corner of greatest X and
  // least Y: a box from (0, 0) to (10, 20) and target (100, 100) give the shift (90, 100).
  double x = box_max[0], y = box_max[1];
  switch (anchor) {
    case 0:
      x = (box_min[0] + box_max[0]) / 2.0, y = (box_min[1] + box_max[1]) / 2.0;
      break;
    case 1:
      x = box_min[0], y = box_min[1];
      break;
    case 2:
      y = box_min[1];
      break;
    case 3:
      x = box_min[0];
      break;
    default:
      break;
  }
  shift[0] = target[0] - x;
  shift[1] = target[1] - y;
}

/* ---- template plate sites ---- */

/* A site counts as occupied above this width; the row test of the
   keep-together rule above this width. */
#define SITE_FREE_BELOW 0.01
#define ROW_OCCUPIED_ABOVE 1.0

int rects_overlap(const double a_min[2], const double a_max[2], const double b_min[2], const double b_max[2]) {
  // The comparisons are strict, so rectangles that merely touch do not overlap.
  return a_max[0] > b_min[0] && b_max[0] > a_min[0] && a_max[1] > b_min[1] && b_max[1] > a_min[1];
}

void site_footprint_rect(const site_node *site, double w, double l, int anchor, double min[2], double max[2]) {
  double x = site->x, y = site->y;
  switch (anchor) {
    case 0:
      min[0] = x - w / 2, max[0] = x + w / 2, min[1] = y - l / 2, max[1] = y + l / 2;
      break;
    case 1:
      min[0] = x, max[0] = x + w, min[1] = y, max[1] = y + l;
      break;
    case 2:
      min[0] = x - w, max[0] = x, min[1] = y, max[1] = y + l;
      break;
    case 3:
      min[0] = x, max[0] = x + w, min[1] = y - l, max[1] = y;
      break;
    default:
      min[0] = x - w, max[0] = x, min[1] = y - l, max[1] = y;
      break;
  }
}

// Half the spacing on each side adds up to the whole between two footprints: with an X spacing of
// 10, pieces exactly 10 apart just touch and do not collide.
static void widen(const site_rules *rules, double min[2], double max[2]) {
  min[0] -= rules->x_space / 2, max[0] += rules->x_space / 2;
  min[1] -= rules->y_space / 2, max[1] += rules->y_space / 2;
}

int site_footprint_collides(const site_rules *rules, const site_node *sites, int count, int at, double w,
                            double l) {
  double a_min[2], a_max[2];
  site_footprint_rect(&sites[at], w, l, rules->anchor, a_min, a_max);
  widen(rules, a_min, a_max);
  for (int i = 0; i < count; ++i) {
    if (i == at || sites[i].occupied_w <= SITE_FREE_BELOW) continue;
    double b_min[2], b_max[2];
    site_footprint_rect(&sites[i], sites[i].occupied_w, sites[i].occupied_l, rules->anchor, b_min, b_max);
    widen(rules, b_min, b_max);
    if (rects_overlap(a_min, a_max, b_min, b_max)) return 1;
  }
  return 0;
}

int footprint_within_plate(const site_rules *rules, const site_node *site, double w, double l) {
  if (!rules->has_plate) return 1;
  double min[2], max[2];
  site_footprint_rect(site, w, l, rules->anchor, min, max);
  // Each edge is judged by itself: at 25 percent a footprint 40 wide may stick out by 10 on either
  // side. The spacing does not count here.
  double p = rules->exceed_percentage;
  if (rules->plate_min[0] - min[0] > (max[0] - min[0]) * p / 100.0) return 0;
  if (max[0] - rules->plate_max[0] > (max[0] - min[0]) * p / 100.0) return 0;
  if (rules->plate_min[1] - min[1] > (max[1] - min[1]) * p / 100.0) return 0;
  return max[1] - rules->plate_max[1] <= (max[1] - min[1]) * p / 100.0;
}

static int site_takes(const site_rules *rules, const site_node *sites, int count, int at, double w, double l) {
  return sites[at].occupied_w <= SITE_FREE_BELOW && !site_footprint_collides(rules, sites, count, at, w, l) &&
         footprint_within_plate(rules, &sites[at], w, l);
}

/* How many footprints fit on an empty plate in the row of the site. */
static int row_capacity(const site_rules *rules, const site_node *sites, int count, int first, double w, double l) {
  // Works on an emptied copy of the sites and fills the row from its start, not from the given
  // site. The sites of a row must follow one another in the list. Without memory it answers 0,
  // which lets left_early below come out false.
  site_node *copy = (site_node *)calloc((size_t)count, sizeof(site_node));
  if (copy == NULL) return 0;
  for (int i = 0; i < count; ++i) copy[i] = sites[i], copy[i].occupied_w = copy[i].occupied_l = 0.0;
  int fitted = 0, in_row = 0;
  for (int i = 0; i < count; ++i) {
    int same_row = MY_equal_in_tol(copy[i].y, sites[first].y, 0.01);
    if (!same_row) {
      if (in_row) break;
      continue;
    }
    in_row = 1;
    if (!site_footprint_collides(rules, copy, count, i, w, l) && footprint_within_plate(rules, &copy[i], w, l)) {
      copy[i].occupied_w = w, copy[i].occupied_l = l;
      ++fitted;
    }
  }
  free(copy);
  return fitted;
}

// Compares positions rather than indexes, so two sites at the same place count as one.
static int in_group(const site_node *sites, const int *group, int n, const site_node *q) {
  for (int i = 0; i < n; ++i)
    if (MY_equal_in_tol(sites[group[i]].x, q->x, 0.01) && MY_equal_in_tol(sites[group[i]].y, q->y, 0.01)) return 1;
  return 0;
}

/* 1 when no foreign occupied site lies between the group (with the
   candidate) and its row mates. */
static int group_row_contiguous(const site_node *sites, int count, const int *group, int n, int candidate) {
  int members[256 + 1];
  int m = n < 256 ? n : 256;
  memcpy(members, group, (size_t)m * sizeof(int));
  members[m++] = candidate;
  for (int k = 0; k < m; ++k) {
    const site_node *g = &sites[members[k]];
    int passed = 0;
    for (int i = 0; i < count; ++i) {
      const site_node *q = &sites[i];
      if (!passed) {
        passed = MY_equal_in_tol(q->x, g->x, 0.01) && MY_equal_in_tol(q->y, g->y, 0.01);
        continue;
      }
      // Looks along the row behind the member for the first foreign piece; a group member further
      // on means the group is split. With A in the group, B foreign and C the candidate, the
      // answer is 0. One foreign piece is enough to look behind, as the inner loop runs to the
      // row's end.
      if (!MY_equal_in_tol(q->y, g->y, 0.1)) break;
      if (q->occupied_w <= ROW_OCCUPIED_ABOVE || in_group(sites, members, m, q)) continue;
      for (int j = i + 1; j < count; ++j) {
        if (!MY_equal_in_tol(sites[j].y, g->y, 0.1)) break;
        if (in_group(sites, members, m, &sites[j])) return 0;
      }
      break;
    }
  }
  return 1;
}

// Chosen needs room for n indexes. The answer may be less than n, and the caller's sites stay
// unmarked; marks are set on a copy alone.
int place_copies_on_plate(const site_rules *rules, const site_node *sites, int count, double w, double l, int n,
                          int *chosen) {
  if (n <= 0 || count <= 0) return 0;
  site_node *copy = (site_node *)malloc((size_t)count * sizeof(site_node));
  if (copy == NULL) return 0;
  memcpy(copy, sites, (size_t)count * sizeof(site_node));
  int empty = 1;
  for (int i = 0; i < count; ++i) empty = empty && sites[i].occupied_w <= SITE_FREE_BELOW;
  int taken = 0;
  for (int i = 0; i < count && taken < n; ++i) {
    if (!site_takes(rules, copy, count, i, w, l)) continue;
    if (n > 1 && rules->keep_copies_together && taken > 0) {
      const site_node *first = &copy[chosen[0]];
      // The group has left its first row although that row, if empty, would hold more pieces than
      // were placed there, so something stands in the way. With room for 4 and 2 placed, the group
      // is dropped and starts again at this site; with room for 2 it simply goes on in the next
      // row. An empty plate skips the restart.
      int left_early = !MY_equal_in_tol(copy[i].y, first->y, 1.0) &&
                       taken < row_capacity(rules, copy, count, chosen[0], w, l);
      if ((left_early || !group_row_contiguous(copy, count, chosen, taken, i)) && !empty) {
        for (int k = 0; k < taken; ++k) copy[chosen[k]].occupied_w = copy[chosen[k]].occupied_l = 0.0;
        taken = 0;
      }
    }
    copy[i].occupied_w = w, copy[i].occupied_l = l;
    chosen[taken++] = i;
  }
  free(copy);
  return taken;
}

/* ---- export names ---- */

int divide_part_nam(const char *name, char *prefix, size_t size, long *number) {
  size_t len = strlen(name), start = len;
  while (start > 0 && isdigit((unsigned char)name[start - 1])) --start;
  // A name of digits alone has no prefix, and its leading zeros are lost in the number: 007 gives
  // 7. An empty name gives 0.
  if (start == 0) {
    if (size > 0) prefix[0] = '\0';
    *number = len > 0 ? strtol(name, NULL, 10) : 0;
    return 1;
  }
  if (start == len) return 0;
  // Leading zeros stay with the prefix: AB007 gives AB00 and 7, AB000 gives AB000 and 0. A name
  // without digits at its end was refused above with the outputs untouched.
  size_t digits = start;
  while (digits < len && name[digits] == '0') ++digits;
  if (digits == len) {
    snprintf(prefix, size, "%s", name);
    *number = 0;
    return 1;
  }
  snprintf(prefix, size, "%.*s", (int)digits, name);
  *number = strtol(name + digits, NULL, 10);
  return 1;
}
