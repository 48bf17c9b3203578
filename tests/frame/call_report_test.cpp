// The report of failed host calls: nothing for 0, two whole lines for any
// other code, the code handed back, and the call's own text from the macro.
#include <cstring>

#define UF_CALL_SOURCE "..\\..\\my_func\\my_func.c"
#include "frame_fixture.hpp"
#include "kx_fault.h"
#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace {

int host_answer(int code) { return code; }

struct CallReport : frametest::FrameTest {};

TEST_F(CallReport, Lines) {
  char known[133] = "";
  ASSERT_EQ(UF_get_fail_message(UF_err_bad_parameter_number_1, known), 0);
  const std::string long_call(150, 'c');
  const std::string long_source = std::string(200, 's') + "\\deep\\folder\\my_func.c";
  struct Case {
    const char* what;
    std::string source;
    int line;
    std::string call;
    int code;
    std::string written;
  };
  const Case cases[] = {
      {"success writes nothing", "my_func", 10, "UF_x( )", 0, ""},
      {"a code the host knows", "my_func", 12, "UF_ask_application_module( &modl_id )",
       UF_err_bad_parameter_number_1,
       "my_func, line 12:  UF_ask_application_module( &modl_id )\n    error " +
           std::to_string(UF_err_bad_parameter_number_1) + ":  " + known + "\n"},
      {"a code without message", "workflow_step_driver", 7, "UF_y( a )", 987654,
       "workflow_step_driver, line 7:  UF_y( a )\n    error 987654\n"},
      {"long texts are written whole", long_source, 99999, long_call, 987654,
       long_source + ", line 99999:  " + long_call + "\n    error 987654\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_shown();
    EXPECT_EQ(report_uf_call_error(c.source.c_str(), c.line, c.call.c_str(), c.code), c.code);
    EXPECT_EQ(listing(), c.written);
    EXPECT_TRUE(messages().empty());
  }
}

TEST_F(CallReport, TwoFailuresGiveFourLinesInOrder) {
  report_uf_call_error("a", 1, "first( )", 987654);
  report_uf_call_error("b", 2, "second( )", 987655);
  EXPECT_EQ(listing(), "a, line 1:  first( )\n    error 987654\nb, line 2:  second( )\n    error 987655\n");
}

TEST_F(CallReport, MacroGivesTheCallsOwnTextSourceAndLine) {
  const int line = __LINE__ + 1;
  int code = UF_CALL(host_answer( 987654 ));
  EXPECT_EQ(code, 987654);
  EXPECT_EQ(listing(), "..\\..\\my_func\\my_func.c, line " + std::to_string(line) +
                           ":  host_answer( 987654 )\n    error 987654\n");
  clear_shown();
  EXPECT_EQ(UF_CALL(host_answer( 0 )), 0);
  EXPECT_EQ(listing(), "");
}

// A name the host answers with "no name" is none; any other failure is an
// unknown name, reported under the caller's source and line, never an empty
// name the caller would write.
TEST_F(CallReport, NameReadTellsAFailureFromNoName) {
  tag_t named = add_object(), unnamed = add_object();
  ASSERT_EQ(UF_OBJ_set_name(named, "E7"), 0);
  struct Case {
    const char* what;
    tag_t object;
    bool fail;
    int answer;
    const char* name;
    bool reported;
  };
  const Case cases[] = {
      {"a named object", named, false, 1, "E7", false},
      {"an object without a name", unnamed, false, 0, "", false},
      {"a failed read of a named object", named, true, -1, "", true},
      {"a failed read of an object without a name", unnamed, true, -1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_shown();
    if (c.fail) kx_fail_call("UF_OBJ_ask_name", 1, 9001);
    char name[UF_OBJ_NAME_BUFSIZE];
    std::memset(name, 'x', sizeof name);
    const int line = __LINE__ + 1;
    EXPECT_EQ(MY_read_object_name(c.object, name), c.answer);
    kx_clear_faults();
    EXPECT_STREQ(name, c.name);
    const std::string report = std::string("..\\..\\my_func\\my_func.c, line ") + std::to_string(line) +
                               ":  UF_OBJ_ask_name(object, name)\n";
    EXPECT_EQ(listing().rfind(report, 0) == 0, c.reported) << listing();
    EXPECT_TRUE(messages().empty());
  }
}

TEST_F(CallReport, FailStatusGoesToTheStatusLine) {
  char known[133] = "";
  ASSERT_EQ(UF_get_fail_message(UF_err_bad_parameter_number_1, known), 0);
  show_fail_status(0);
  EXPECT_EQ(kx::session().transcript.text_of("status"), "");
  show_fail_status(UF_err_bad_parameter_number_1);
  EXPECT_NE(kx::session().transcript.text_of("status").find(known), std::string::npos);
}

TEST_F(CallReport, ListingSinkOpensTheWindowWhenClosed) {
  UF_UI_close_listing_window();
  MY_write_listing_window("one\n");
  MY_write_listing_window("two\n");
  EXPECT_EQ(listing(), "one\ntwo\n");
}

}  // namespace
