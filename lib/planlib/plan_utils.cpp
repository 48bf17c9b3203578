// Small planner utilities: numbers after keywords of an operation kind,
// point comparison and the move of an object.
#include <cstdlib>
#include <cstring>
#include <string>

#include "my_func.h"
#include "planbuild.h"
#include "uf_param.h"
#include "uf_trns.h"

namespace {

// The text of the number right after the keyword; false without the keyword.
bool number_text(const char *text, const char *key, std::string *number) {
  // An empty key is refused because strstr would find it at the start of any text.
  if (!text || !key || !key[0]) return false;
  const char *at = std::strstr(text, key);
  if (!at) return false;
  // Only the first occurrence of the key counts. With key "D", "D10.5R2" gives "10.5"; a run such
  // as "-0.5-1" is taken whole, and atof later reads just its leading -0.5.
  number->clear();
  for (const char *p = at + std::strlen(key); *p && ((*p >= '0' && *p <= '9') || *p == '.' || *p == '-'); ++p)
    *number += *p;
  return true;
}

}  // namespace

int ask_oper_key_number(const char *text, const char *key, double *number) {
  std::string digits;
  // Without the key, the caller's number stays untouched.
  if (!number_text(text, key, &digits)) return 0;
  *number = digits.empty() ? 0 : std::atof(digits.c_str());
  return 1;
}

int check_oper_key_zero(const char *text, const char *key) {
  std::string digits;
  if (!number_text(text, key, &digits)) return 0;
  // A lone "-" or "." also counts as zero, since atof gives 0 for it.
  return digits.empty() || std::atof(digits.c_str()) == 0 ? 1 : 0;
}

int MY_is_same_point(const double a[3], const double b[3], double tol) {
  // The test is negated so that a NaN coordinate counts as different; with a tol of 0 even equal
  // points differ.
  for (int i = 0; i < 3; ++i)
    if (!(a[i] > b[i] - tol && a[i] < b[i] + tol)) return 0;
  return 1;
}

int elec_pw_tran(tag_t object, const double translation[3]) {
  double matrix[12];
  uf5943(translation, matrix);
  int n = 1, move = 1, layer = 0, trace = 2, status = 0;
  tag_t objects[1] = {object}, copies[1] = {NULL_TAG}, trace_group = NULL_TAG;
  uf5947(matrix, objects, &n, &move, &layer, &trace, copies, &trace_group, &status);
  // The status number is shown even when the catalogue text cannot be read.
  if (status != UF_TRNS_STATUS_FAILED) return 1;
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text("elec_pw_tran_01:", text, "D:\\kx_conf\\lang\\my_func.txt")) MY_show_message(text);
  std::string code = std::to_string(status);
  MY_show_message(code.c_str());
  return 0;
}

int set_oper_feed_value(const char *source, tag_t oper, int index, double value, feed_unit_rule rule) {
  UF_PARAM_feedrate_t feed;
  std::memset(&feed, 0, sizeof feed);
  // The whole record is read first, so that the write below changes just the value and, where the
  // rule asks, the unit.
  int code = UF_CALL_AS(source, UF_PARAM_ask_subobj_ptr_value(oper, index, &feed));
  if (code != 0) return code;
  feed.value = value;
  bool unitless = feed.unit == UF_PARAM_feed_none;
  bool rapid = feed.unit == UF_PARAM_feed_rapid;
  if ((rule == FEED_UNITLESS_PER_MINUTE && unitless) ||
      (rule == FEED_UNITLESS_OR_RAPID_PER_MINUTE && (unitless || rapid)))
    feed.unit = UF_PARAM_feed_per_minute;
  return UF_CALL_AS(source, UF_PARAM_set_subobj_ptr_value(oper, index, &feed));
}
