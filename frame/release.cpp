// What depends on the host release: the guard every command calls first, the
// window warning, the release readers, the drawing view display adjustment and
// the line-width translation.
#define UF_CALL_SOURCE "my_func"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "my_func.h"
#include "frame_text.hpp"
#include "uf.h"
#include "uf_obj.h"

namespace {

constexpr int kGuardBound = 3001;           // releases up to this pass
constexpr int kGuardNamedRelease = 3000;    // the newest release the refusal names
constexpr double kWindowLow = 12.0;
constexpr double kWindowHigh = 15.99;
constexpr double kNineWidthsFrom = 8.5;
constexpr double kViewDisplayFrom = 10.0;

// The host's release text; empty when it cannot be asked (the failed call
// is listed: a command the guard then stops says why).
std::string release_text() {
  char *text = nullptr;
  if (UF_CALL(UF_get_release(&text)) != 0 || !text) return std::string();
  std::string out(text);
  UF_free(text);
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The first run of digits and points, from the first digit; empty when none.
std::string first_number_run(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && !is_digit(text[i])) ++i;
  size_t j = i;
  while (j < text.size() && (is_digit(text[j]) || text[j] == '.')) ++j;
  return text.substr(i, j - i);
}

// The number at the front of the text: digits with one point and an optional
// exponent; the rest is ignored.
double front_number(const std::string &w) {
  size_t i = 0, n = w.size(), digits = 0;
  while (i < n && is_digit(w[i])) ++i, ++digits;
  if (i < n && w[i] == '.') {
    ++i;
    while (i < n && is_digit(w[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < n && (w[i] == 'e' || w[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (w[j] == '+' || w[j] == '-')) ++j;
    if (j < n && is_digit(w[j])) {
      while (j < n && is_digit(w[j])) ++j;
      i = j;
    }
  }
  return std::strtod(w.substr(0, i).c_str(), nullptr);
}

// The whole number of the release: the digits of the first run before its point.
bool release_whole(double *out) {
  std::string run = first_number_run(release_text());
  if (run.empty()) return false;
  std::string whole = run.substr(0, run.find('.'));
  *out = std::strtod(whole.c_str(), nullptr);
  return true;
}

// The release text from its first digit or point on, read as a number.
bool release_real(double *out) {
  std::string text = release_text();
  size_t i = 0;
  while (i < text.size() && !is_digit(text[i]) && text[i] != '.') ++i;
  if (i == text.size()) return false;
  *out = front_number(text.substr(i));
  return true;
}

void set_word(void *record, size_t offset, int value) {
  std::memcpy(static_cast<char *>(record) + offset, &value, sizeof value);
}

}  // namespace

int MY_ask_nx_release_int(double *release) {
  double r = 0.0;
  int ok = release_whole(&r) ? 1 : 0;
  if (release) *release = ok ? r : 0.0;
  return ok;
}

int MY_ask_nx_release_real(double *release) {
  double r = 0.0;
  int ok = release_real(&r) ? 1 : 0;
  if (release) *release = ok ? r : 0.0;
  return ok;
}

int MY_ask_nx_release_number(double *release) { return MY_ask_nx_release_real(release); }

int MY_ask_nx_release_value(bridge_binding_record *record) {
  if (!record) return 0;
  record->release = 0.0;
  return MY_ask_nx_release_real(&record->release);
}

int restrict_nx_versio(void) {
  double whole = 0.0;
  if (!release_whole(&whole)) return 0;
  if (whole <= kGuardBound) return 1;
  static const char *const keys[] = {"restrict_nx_versio_01:", "restrict_nx_versio_02:"};
  std::string t[2];
  if (frame::read_texts(MY_FUNC_CATALOGUE, keys, 2, t))
    MY_show_message(frame::format("%s NX%d.0 %s", t[0].c_str(), kGuardNamedRelease, t[1].c_str()).c_str());
  return 0;
}

int MY_check_apple_ug_ve(void) {
  double r = 0.0;
  MY_ask_nx_release_real(&r);
  if (r >= kWindowLow && r <= kWindowHigh) return 1;
  static const char *const keys[] = {"MY_check_apple_ug_ve_01:", "MY_check_apple_ug_ve_02:",
                                     "MY_check_apple_ug_ve_03:"};
  std::string t[3];
  if (frame::read_texts(MY_FUNC_CATALOGUE, keys, 3, t))
    MY_show_message(
        frame::format("%s UG%s %s %s %s", t[0].c_str(), "12.0", t[1].c_str(), "15.99", t[2].c_str()).c_str());
  return 0;
}

void MY_adjust_drf_prefs_by_release(void *record) {
  // Read once per load when the reading succeeds: the held value starts below
  // 3 and stays there only while the release cannot be read.
  static double held_release = 2.0;
  if (!record) return;
  set_word(record, 100, 0);
  if (held_release < 3.0) MY_ask_nx_release_real(&held_release);
  if (held_release < kViewDisplayFrom) return;
  set_word(record, 48, 2);
  set_word(record, 76, 0);
  set_word(record, 100, 0);
  set_word(record, 144, 2);
  set_word(record, 156, 2);
}

int MY_line_width_for_release(int code, double release) {
  if (release < kNineWidthsFrom) {
    if (code < -1) return UF_OBJ_WIDTH_THICK;
    if (code >= 3 && code <= 7) return UF_OBJ_WIDTH_THICK;
    if (code >= 8 && code <= 10) return UF_OBJ_WIDTH_THIN;
    if (code >= 11 && code <= 13) return UF_OBJ_WIDTH_NORMAL;
    return code;   // -1, 0, 1, 2 and codes above 13
  }
  // Newer releases: the older thin, normal and thick become 6, 7 and 5.
  if (code <= -1) return 5;
  if (code == 0) return 6;
  if (code == 1) return 7;
  if (code == 2) return 5;
  if (code > 13) return 13;
  return code;
}

int MY_set_line_width_at(const char *source, int line, tag_t object, int width_code) {
  double release = 0.0;
  MY_ask_nx_release_real(&release);
  const int code = UF_OBJ_set_line_width(object, MY_line_width_for_release(width_code, release));
  return report_uf_call_error(source, line, "UF_OBJ_set_line_width(object, width)", code);
}
