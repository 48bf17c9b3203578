// Messages of the frame: the message box, the listing window, the status line
// and the report of failed host calls.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "my_func.h"
#include "frame_text.hpp"
#include "uf.h"
#include "uf_errors.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace frame {

std::string format(const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[0], out.size(), fmt, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

}  // namespace frame

void MY_show_message(const char *text) {
  uc1601(text ? text : "", 1);
}

int MY_show_catalogue_text(const char *key, const char *catalogue_path) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(key, text, catalogue_path)) return 0;
  MY_show_message(text);
  return 1;
}

void MY_write_listing_window(const char *text) {
  logical open = FALSE;
  if (UF_UI_is_listing_window_open(&open) != 0 || !open) UF_UI_open_listing_window();
  UF_UI_write_listing_window(text ? text : "");
}

void show_fail_status(int code) {
  if (code == 0) return;
  char message[133] = "";
  UF_get_fail_message(code, message);
  UF_UI_set_status(message);
  std::fprintf(stderr, "%s\n", message);
}

static int s_reported_failures = 0;

int MY_reported_call_failures(void) { return s_reported_failures; }

void MY_report_failure(const char *text) {
  ++s_reported_failures;
  MY_write_listing_window(text);
}

void MY_report_bridge_shortfall(const char *library, const char *what, const char *consequence) {
  MY_report_failure(frame::format("\n扩展库 %s.dll 未能完成: %s, %s!\n", library ? library : "", what ? what : "",
                                  consequence ? consequence : "")
                        .c_str());
}

// The count of failures right after the last refused setting: a run whose
// failures include one is told apart at its end (-1: none yet).
static int s_failures_at_refusal = -1;
static int s_refused_settings = 0;

int MY_refused_settings(void) { return s_refused_settings; }

void frame::report_refused_setting(const char *path, const char *key, const char *value) {
  MY_report_failure(frame::format("配置文件 %s 中标题 %s 的数值 \"%s\" 不能使用, 没有默认值\n", path ? path : "",
                                  key ? key : "", value ? value : "")
                        .c_str());
  s_failures_at_refusal = s_reported_failures;
  ++s_refused_settings;
}

int report_uf_call_error(const char *source, int line, const char *call, int code) {
  if (code == 0) return 0;
  ++s_reported_failures;
  // Formatted into growing strings: the lines are written whole, however long
  // the source path, the call text or the host's message.
  UF_UI_open_listing_window();
  UF_UI_write_listing_window(
      frame::format("%s, line %d:  %s\n", source ? source : "", line, call ? call : "").c_str());
  char message[133] = "";
  if (UF_get_fail_message(code, message) == 0)
    UF_UI_write_listing_window(frame::format("    error %d:  %s\n", code, message).c_str());
  else
    UF_UI_write_listing_window(frame::format("    error %d\n", code).c_str());
  return code;
}

// The host answers an object without a name with UF_err_no_name: that is
// "none". Any other failure leaves the name unknown, which a command that
// writes the name (a file, a list, a body's name) must not take for none.
int MY_read_object_name_at(const char *source, int line, tag_t object, char *name) {
  name[0] = '\0';
  int code = UF_OBJ_ask_name(object, name);
  if (code == UF_err_no_name) {
    name[0] = '\0';
    return 0;
  }
  if (code != 0) {
    report_uf_call_error(source, line, "UF_OBJ_ask_name(object, name)", code);
    name[0] = '\0';
    return -1;
  }
  return name[0] != '\0';
}

int MY_set_take_back_mark_at(const char *source, int line, UF_UNDO_mark_visibility_t visibility, const char *name,
                             UF_UNDO_mark_id_t *mark) {
  *mark = 0;
  if (report_uf_call_error(source, line, "UF_UNDO_set_mark(visibility, name, mark)",
                           UF_UNDO_set_mark(visibility, name, mark)) == 0 &&
      *mark != 0)
    return 1;
  *mark = 0;
  return 0;
}

void MY_show_run_end(const char *done_text, int failures_before) {
  const int failed = MY_reported_call_failures() - failures_before;
  if (failed <= 0) {
    // a "done" box the host cannot show is reported in the listing window,
    // so that the run does not end without a word
    UF_CALL(uc1601(done_text ? done_text : "", 1));
    return;
  }
  // each failure is in the listing window: the end says there were some
  // instead of "done", since the result may lack what they would have made
  if (s_failures_at_refusal > failures_before)
    MY_show_message(
        frame::format("有 %d 处失败 (配置文件的数值不能使用或调用失败, 见信息窗口), 结果不完整, 请检查!", failed)
            .c_str());
  else
    MY_show_message(frame::format("有 %d 次调用失败 (见信息窗口), 结果可能不完整, 请检查!", failed).c_str());
}
