// Starting programs: an argument vector, never a shell.
#pragma once

#include "module_guard.hpp"

#include <string>
#include <vector>

#include "../core/session.hpp"

namespace kx {

// Splits a command line by Windows rules (blanks, "quotes", backslash-quote).
KX_INTERNAL std::vector<std::string> split_command_line(const std::string& line);
// Runs the program (a Windows path, mapped) with the arguments; waits when
// asked and returns its exit status, 0 when not waited for, -1 when it could
// not start. Recorded in the transcript; with record_programs it is only recorded.
KX_INTERNAL int run_program(const std::string& windows_program, const std::vector<std::string>& args, bool wait);
// As run_program; a waited program that runs longer than timeout_ms (real
// time; negative: no limit) is ended and -2 returned.
KX_INTERNAL int run_program_for(const std::string& windows_program, const std::vector<std::string>& args, bool wait,
                                int timeout_ms);
// Tests drive the clock: from now on GetTickCount answers ms and Sleep adds to it.
KX_INTERNAL void set_fake_clock(int64_t ms);

}  // namespace kx
