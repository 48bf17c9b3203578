/* The EDM charts' rules without the host. */
#include "chart_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "frame_limits.h"
#include "my_func.h"

#define TEMPLATE(name) FRAME_CONF_DIR "\\" name

/* source | slots | one layer | insert layout | right ordinates | first sheet only | templates | title notes
   (time, page, mould, part) | trio display | tenfold defaults | tenfold session | spark defaults */
const chart_edition kChartSolo = {"burn_chart_solo", 5, 1, 5, 1, 0, TEMPLATE("my_edm_A4_1.prt"), NULL,
                                  {181.5, 282.0}, {180.0, 289.0}, {187.5, 272.5}, {187.5, 266.0}, 0, 0, 0, 1};
const chart_edition kChartTrio = {"burn_chart_trio", 3, 0, 5, 1, 0, TEMPLATE("my_edm_A4_5.prt"), NULL,
                                  {181.5, 274.0}, {180.0, 284.0}, {187.5, 262.5}, {187.5, 256.0}, 1, 0, 0, 0};
const chart_edition kChartQuintet = {"burn_chart_quintet", 5, 0, 5, 1, 0, TEMPLATE("my_edm_A4_5.prt"), NULL,
                                     {181.5, 274.0}, {180.0, 284.0}, {187.5, 262.5}, {187.5, 256.0}, 0, 0, 0, 0};
const chart_edition kChartTenfold = {"burn_chart_tenfold", 10, 0, 10, 0, 0, TEMPLATE("my_edm_A4.prt"), NULL,
                                     {181.5, 274.0}, {180.0, 284.0}, {187.5, 262.5}, {187.5, 256.0}, 0, 1, 1, 0};
const chart_edition kChartFifteen = {"burn_chart_fifteen", 15, 0, 10, 0, 1, TEMPLATE("my_edm_A4.prt"),
                                     TEMPLATE("my_edm_A4_15.prt"), {181.5, 274.0}, {180.0, 284.0}, {187.5, 262.5},
                                     {187.5, 256.0}, 0, 0, 0, 0};

namespace {

/* item | x offset from m | y in row 1 */
struct slot_item_place {
  double dx, y;
};
const slot_item_place kSlotItems[CHART_SLOT_ITEMS] = {
    {-18, 44.75},  // first view
    {-18, 76.25},  // second view
    {-31.5, 28.5}, // first-view caption
    {-18, 28.5},   // side-point caption
    {-5, 28.5},    // direction caption
    {-30, 61.0},   // side-point label
    {-35.5, 61.0}, // free note (1 mm inside the slot, as the X lines)
    {-5, 59.5},    // mirror note
    {-31.5, 90.0}, // second-view caption
    // The slot's five note lines at 4.2 apart from 24.1 down: 5 apart from
    // 23.5 down put the last line (Z) below the sheet's frame at 5.
    {-18, 24.1},   // name note
    {-18, 19.9},   // size note
    // (the X, Y and Z lines start 1 mm inside the slot: slot 1's began on
    // the border at 5)
    {-35, 15.7},   // X note
    {-14, 15.7},   // count notes
};

/* Bytes of the character at s in code page 936. */
size_t char_width(const char *s) {
  const unsigned char c = static_cast<unsigned char>(s[0]);
  return c >= 0x81 && c <= 0xFE && s[1] ? 2 : 1;
}

/* Copies at most limit bytes of text, never half a double-byte character. */
void copy_whole_chars(const char *text, size_t limit, char *out, size_t size) {
  size_t n = 0;
  while (text[n] && n < limit) {
    const size_t w = char_width(text + n);
    if (n + w > limit || n + w >= size) break;
    n += w;
  }
  if (n >= size) n = size ? size - 1 : 0;
  if (size) {
    std::memcpy(out, text, n);
    out[n] = '\0';
  }
}

}  // namespace

int chart_slot_point(int layout, int slot, int item, double at[2], const char **error) {
  *error = nullptr;
  at[0] = at[1] = 0;
  if (item < 0 || item >= CHART_SLOT_ITEMS) {
    *error = "number_modl err!";
    return 0;
  }
  int row = 1, p = slot;
  if (layout == 3 || layout == 5) {
    row = 1;
  } else if (layout == 10) {
    if (slot >= 1 && slot <= 5)
      row = 2;
    else if (slot >= 6 && slot <= 10)
      row = 1, p = slot - 5;
    else {
      *error = "elec_site err!";
      return 0;
    }
  } else if (layout == 15) {
    if (slot >= 1 && slot <= 5)
      row = 3;
    else if (slot >= 6 && slot <= 10)
      row = 2, p = slot - 5;
    else if (slot >= 11 && slot <= 15)
      row = 1, p = slot - 10;
    else {
      *error = " elec_site err!";
      return 0;
    }
  } else {
    *error = "number_modl err!";
    return 0;
  }
  const double m = 41.0 * p;
  at[0] = m + kSlotItems[item].dx;
  at[1] = kSlotItems[item].y + 92.0 * (row - 1);
  return 1;
}

int chart_sheet_name(char letter, int counter, char *out, size_t size) {
  const int n = counter >= 1 && counter <= 9 ? std::snprintf(out, size, "ELEC_SHEET_%c0%d", letter, counter)
                                             : std::snprintf(out, size, "ELEC_SHEET_%c%d", letter, counter);
  return n > 0 && static_cast<size_t>(n) < size;
}

int chart_series_mark_name(char letter, char *out, size_t size) {
  const int n = std::snprintf(out, size, "MY_ELEC_SHEET%c1", letter);
  return n > 0 && static_cast<size_t>(n) < size;
}

int chart_parse_sheet_name(const char *name, char *letter, int *counter) {
  const size_t len = std::strlen(name);
  size_t at = 0;
  if (len >= 14 && len <= 16 && std::strncmp(name, "ELEC_SHEET_", 11) == 0)
    at = 11;
  else if (len >= 15 && len <= 17)
    at = 13;
  else
    return 0;
  const char c = name[at];
  if (c < 'A' || c > 'Z') return 0;
  int value = 0;
  for (size_t i = at + 1; i < len; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    value = value * 10 + (name[i] - '0');
  }
  *letter = c;
  *counter = value;
  return 1;
}

int chart_elec_sheet_name(const char *elec_name, int k, char *out, size_t size) {
  const int n = k == 0 ? std::snprintf(out, size, "%s", elec_name) : std::snprintf(out, size, "%s_%d", elec_name, k);
  return n > 0 && static_cast<size_t>(n) < size;
}

void chart_shorten_note(const char *text, int shorten, char *out, size_t size) {
  if (!shorten) {
    copy_whole_chars(text, size ? size - 1 : 0, out, size);
    return;
  }
  // A comma within the first 20 bytes ends the note; the walk keeps
  // double-byte characters whole, so their second byte is never taken for one.
  size_t n = 0;
  while (text[n] && n < 20) {
    if (text[n] == ',') {
      copy_whole_chars(text, n, out, size);
      return;
    }
    n += char_width(text + n);
  }
  copy_whole_chars(text, 20, out, size);
}

void chart_title_value(const char *text, char *out, size_t size) {
  const size_t kCellBytes = 14, kKept = 12;
  if (std::strlen(text) <= kCellBytes) {
    copy_whole_chars(text, size ? size - 1 : 0, out, size);
    return;
  }
  char kept[kKept + 1];
  copy_whole_chars(text, kKept, kept, sizeof kept);
  std::snprintf(out, size, "%s\xA1\xAD", kept);   // "…" in code page 936
}

void chart_sphere_note_text(double diameter, char *out, size_t size) {
  char number[64];
  MY_format_decimals_trim(diameter, 4, number);
  if (!std::strchr(number, '.')) std::strncat(number, ".0", sizeof number - std::strlen(number) - 1);
  std::snprintf(out, size, "用%s分中球", number);
}

void chart_count_text(char letter, const char *count, const char *gap, int with_count, int with_gap, char *out,
                      size_t size) {
  std::snprintf(out, size, "%c%s%s%s", letter, with_count ? count : "", with_gap ? "\\" : "", with_gap ? gap : "");
}

void chart_number_fifteen(elec_data *head) {
  if (!head) return;
  // The first sheet counts as if its five free slots held electrodes.
  int k = 0, sheet = 1;
  for (elec_data *e = head; e; e = e->next, ++k) sheet = e->sheet_no = (k + 5) / 15 + 1;
  for (elec_data *e = head; e; e = e->next) e->sheet_count = sheet;
}

namespace {
const double kBodyPairLeftmost = 5 + 1 + 4 + 11;   // border, gap, text, dimension distance
}  // namespace

int chart_body_pair_layout(int dir, double dx, double dy, double dz, chart_body_pair *out) {
  // code | view | ratio numerator, denominator | stacked H1, H2, W | side by side W1, W2, H
  const double *ratio_n = nullptr, *ratio_d = nullptr;
  double h1, h2, w, w1, w2, h;
  switch (dir) {
    case 1: case -1:
      out->model_view = dir == 1 ? "BOTTOM" : "TOP";
      ratio_n = &dy, ratio_d = &dx;
      h1 = dy, h2 = dz, w = dx, w1 = dx, w2 = dz, h = dy;
      break;
    case 2: case -2:
      out->model_view = dir == 2 ? "BACK" : "FRONT";
      ratio_n = &dz, ratio_d = &dx;
      h1 = dz, h2 = dy, w = dx, w1 = dx, w2 = dy, h = dz;
      break;
    case 3: case -3:
      out->model_view = dir == 3 ? "LEFT" : "RIGHT";
      ratio_n = &dz, ratio_d = &dy;
      h1 = dz, h2 = dx, w = dy, w1 = dy, w2 = dx, h = dz;
      break;
    default:
      return 0;
  }
  out->stacked = *ratio_d > 0 && *ratio_n / *ratio_d < 11.0 / 12.0;
  if (out->stacked) {
    out->scale = std::fmin(55.0 / (h1 + h2 + 4), w > 0 ? 60.0 / w : 1e9);
    out->first[0] = out->second[0] = 48;
    out->first[1] = 236 + out->scale * (h2 + 4) / 2;
    out->second[1] = 236 - out->scale * (h1 + 4) / 2;
  } else {
    out->scale = std::fmin(60.0 / (w1 + w2 + 4), h > 0 ? 55.0 / h : 1e9);
    out->first[1] = out->second[1] = 236;
    out->first[0] = 48 - out->scale * (w2 + 4) / 2;
    out->second[0] = 48 + out->scale * (w1 + 4) / 2;
  }
  // The main view's vertical size dimensions stand 11 mm left of the pair
  // with their texts 4 mm wide beyond: a pair as wide as its area (from
  // x 18) put them across the border at 5. Such a pair moves right until
  // they keep 1 mm inside it.
  const double left = out->stacked ? 48 - out->scale * w / 2 : out->first[0] - out->scale * w1 / 2;
  const double shift = std::fmax(0.0, kBodyPairLeftmost - left);
  out->first[0] += shift, out->second[0] += shift;
  return 1;
}

double chart_iso_scale(double dx, double dy, double dz) {
  const double e = dz > dx && dz > dy ? std::sqrt(dx * dx + dz * dz) : std::sqrt(dx * dx + dy * dy);
  return e > 0 ? 50.0 / e : 1.0;
}

void chart_insert_views_5(double dx, double dy, double dz, double *scale, double top[2], double side[2],
                          double iso[2]) {
  const double a = dy > 0 ? 90.0 / dy : 1e9, b = dx + dz > 0 ? 145.0 / (dx + dz) : 1e9;
  *scale = std::fmin(a, b);
  top[0] = 102 - *scale * dz / 2, top[1] = 144;
  side[0] = 118 + *scale * dx / 2, side[1] = 144;
  iso[0] = 118, iso[1] = 237;
}

namespace {

/* Distance from p to the segment a-b. */
double point_to_segment(const double p[2], const double a[2], const double b[2]) {
  const double ux = b[0] - a[0], uy = b[1] - a[1], len2 = ux * ux + uy * uy;
  double t = len2 > 0 ? ((p[0] - a[0]) * ux + (p[1] - a[1]) * uy) / len2 : 0;
  t = std::fmin(1.0, std::fmax(0.0, t));
  return std::hypot(p[0] - a[0] - t * ux, p[1] - a[1] - t * uy);
}

/* Whether the legs a-b and c-d cross or come within a pen's reach of each
   other: a leg running over another's end reads as pointing there too.
   Legs to one point meet there and are let be. */
bool legs_cross(const double a[2], const double b[2], const double c[2], const double d[2]) {
  const double kReach = 0.3;
  if (std::hypot(b[0] - d[0], b[1] - d[1]) < kReach) return false;
  auto side = [](const double p[2], const double q[2], const double r[2]) {
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
  };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return point_to_segment(a, c, d) < kReach || point_to_segment(b, c, d) < kReach ||
         point_to_segment(c, a, b) < kReach || point_to_segment(d, a, b) < kReach;
}

/* Positions along a line for n items in order, each wanted at want[k],
   item k at least step[k] past item k - 1 (step[0] unused), within
   [lo, hi] as far as they fit (a band too short takes them at steps
   shrunk alike). */
void spread(const double *want, const double *step, int n, double lo, double hi, double *out) {
  if (n <= 0) return;
  double total = 0;
  for (int k = 1; k < n; ++k) total += step[k];
  const double shrink = total > hi - lo && total > 0 ? (hi - lo) / total : 1.0;
  auto gap = [&](int k) { return step[k] * shrink; };
  for (int k = 0; k < n; ++k) out[k] = std::fmax(k ? out[k - 1] + gap(k) : lo, std::fmin(want[k], hi));
  for (int k = n - 1; k >= 0; --k) out[k] = std::fmin(out[k], k + 1 < n ? out[k + 1] - gap(k + 1) : hi);
  for (int k = 0; k < n; ++k) out[k] = std::fmax(out[k], k ? out[k - 1] + gap(k) : lo);
}

/* The order of the labels along the band: x along a row, from the top
   down a column (equal places keep their order). */
std::vector<int> band_order(const chart_label_band *band, const chart_label_place *labels, int n) {
  std::vector<int> order(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k;
  const int axis = band->row ? 0 : 1;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return band->row ? labels[a].target[axis] < labels[b].target[axis] : labels[a].target[axis] > labels[b].target[axis];
  });
  return order;
}

/* Crowded labels stand off their feet; two last legs that cross (or one
   over the other's end) swap their places (elbows and sides), which makes
   the legs no longer, and in all but a straight line shorter, so the
   swaps come to an end (and are counted, for a line). */
void uncross_legs(chart_label_place *labels, int n) {
  for (int round = 0, swapped = 1; swapped && round < 4 * n * n; ++round) {
    swapped = 0;
    for (int i = 0; i < n && !swapped; ++i)
      for (int j = i + 1; j < n && !swapped; ++j)
        if (legs_cross(labels[i].elbow, labels[i].target, labels[j].elbow, labels[j].target)) {
          std::swap(labels[i].elbow, labels[j].elbow);
          std::swap(labels[i].side, labels[j].side);
          swapped = 1;
        }
  }
}

}  // namespace

void chart_place_labels(const chart_label_band *band, chart_label_place *labels, int n) {
  if (n <= 0) return;
  const std::vector<int> order = band_order(band, labels, n);
  double widest = 0;
  for (int k = 0; k < n; ++k) widest = std::fmax(widest, labels[k].width);
  // A label takes its text, gap and stub on one side of its elbow: along a
  // row the text stands left of it for a target on the sheet's left half
  // and right of it on the right half; two labels keep 2 mm apart, two
  // elbows facing each other 4 mm. Down a column every text stands right
  // of its elbow, a pitch apart (the spread runs upwards, so a column is
  // spread over its negated heights).
  const double reach = widest + band->gap + band->stub;
  std::vector<double> want(order.size()), step(order.size(), band->pitch), at(order.size());
  std::vector<int> side(order.size(), 1);
  for (size_t k = 0; k < order.size(); ++k) {
    const chart_label_place &l = labels[order[k]];
    want[k] = band->row ? l.target[0] : -l.target[1];
    if (!band->row) continue;
    side[k] = l.target[0] > kChartLabelMiddle ? 1 : 2;
    if (k) step[k] = side[k - 1] == 2 && side[k] == 1 ? 4 : reach + 2;
  }
  if (band->row)
    spread(want.data(), step.data(), n, band->lo + (side.front() == 2 ? reach : 0),
           band->hi - (side.back() == 1 ? reach : 0), at.data());
  else
    spread(want.data(), step.data(), n, -band->hi, -band->lo, at.data());
  for (size_t k = 0; k < order.size(); ++k) {
    chart_label_place &l = labels[order[k]];
    l.side = side[k];
    l.elbow[0] = band->row ? at[k] : band->at;
    l.elbow[1] = band->row ? band->at : -at[k];
  }
  uncross_legs(labels, n);
  for (int k = 0; k < n; ++k) {
    chart_label_place &l = labels[k];
    const double to_centre = band->stub + band->gap + l.width / 2;
    l.origin[0] = l.side == 2 ? l.elbow[0] - to_centre : l.elbow[0] + to_centre;
    l.origin[1] = l.elbow[1];
  }
}

int chart_dialog_refusal(const int insert_layers[], int insert_count, int first, int last, int append, int start_slot,
                         int sheet_layer, int slots) {
  for (int i = 0; i < insert_count && i < 50; ++i)
    if (insert_layers[i] < 1 || insert_layers[i] > 256) return 2;
  if (first < 1 || first > 256) return 3;
  if (last < 1 || last > 256) return 4;
  if (first > last) return 5;
  for (int i = 0; i < insert_count && i < 50; ++i)
    if (insert_layers[i] >= first && insert_layers[i] <= last) return 6;
  if (append) {
    if (start_slot < 2 || start_slot > 11) return 7;
    if (slots <= 5 && start_slot > slots + 1) return 7;
  }
  if (sheet_layer < 1 || sheet_layer > 256) return 8;
  if (sheet_layer >= first && sheet_layer <= last) return 10;
  return 0;
}
