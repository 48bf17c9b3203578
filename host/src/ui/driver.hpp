// Where the answers to the session's questions come from: an answers file,
// the terminal, or neither (every question answered as Cancel). Every
// question of the interaction layer goes through ui::ask, one answer a line
// in the grammar that `kxrun --help` documents.
#pragma once

#include "module_guard.hpp"

#include <functional>
#include <string>
#include <vector>

#include "../core/session.hpp"

namespace kx {

// Loads an answers file; throws kx::Error(UF_err_file_not_found) when it
// cannot be read.
KX_INTERNAL void use_answers_file(const std::string& path);
// The same from a text (tests); name stands for the file in messages.
KX_INTERNAL void use_answers_text(const std::string& text, const std::string& name = "answers");
// Questions go to the terminal (/dev/tty, else standard input and error);
// with an answers file too, the terminal takes over when the file is used up.
// echo_transcript: the transcript goes elsewhere (a file), so the terminal
// shows what the command showed before each question.
KX_INTERNAL void use_terminal(bool on, bool echo_transcript = false);
KX_INTERNAL void clear_answers();
// After a run: an empty text when every answer was used, else what is left
// ("answers.txt:7: answer not used: pick name=BASE").
KX_INTERNAL std::string unused_answers();
// A driver failure during the run (an answer of the wrong kind ...): from
// then on every question is answered Cancel and this is the reason; empty
// if none.
KX_INTERNAL std::string driver_failure();
// At the end of a run: the terminal shows what came after the last question.
KX_INTERNAL void finish_terminal();

namespace ui {

// One answer: its keyword (lower case) and the rest of the line (UTF-8).
struct Answer {
  std::string keyword;
  std::string rest;
  std::string line;        // the whole line as written
  std::string where;       // "answers.txt:7", "terminal", or "" when automatic
  bool automatic = false;  // no driver (or after a failure): the driver answered
};

// A question as the drivers see it.
struct Request {
  std::string what;                  // "pick", "dialog", "menu", ... (for messages)
  std::string prompt;                // UTF-8: what the person reads
  std::vector<std::string> accepts;  // answer keywords that fit
  std::string automatic = "cancel";  // the keyword given when nobody answers
  // Longer description for the terminal (a dialog's items ...), UTF-8.
  std::function<std::string()> details;
};

// The next answer that fits the request. With no driver, after a failure or
// at the end of an answers file (without the terminal), an automatic answer
// of request.automatic; a file answer of another kind fails the run.
KX_INTERNAL Answer ask(const Request& request);

// An answer that fits by kind but cannot be used (an unknown item, a value a
// person could not give ...). File: the run fails with the reason and false is
// returned (go on as if Cancel was answered). Terminal: the person is told and
// true is returned (ask again).
KX_INTERNAL bool reject(const Answer& answer, const std::string& why_utf8);

// A message box that waits for OK needs no answer; an answers file may
// acknowledge it with "message [TEXT]" (taken when it is the next answer;
// with TEXT the box must show it, else the run fails), or with "ok" while no
// UIStyler dialog runs. The terminal waits for Enter.
KX_INTERNAL void acknowledge(const std::string& prompt_utf8);

// The answers file's next answer, left in place: false when there is none
// (or after a failure). take_next_answer uses it. answer_serial changes
// whenever an answer of the file is used or new answers are loaded.
KX_INTERNAL bool peek_next_answer(Answer& out);
KX_INTERNAL void take_next_answer();
KX_INTERNAL size_t answer_serial();

// True when a person or a file answers (the transcript then shows answers
// as given; otherwise as automatic Cancel).
KX_INTERNAL bool has_driver();

// Records "[answer] text" (with a note when the answer was automatic).
KX_INTERNAL void note_answer(const Answer& answer, const std::string& utf8_text);

// Words of an answer's rest: blanks separate, "double quotes" group.
KX_INTERNAL std::vector<std::string> words(const std::string& text);
KX_INTERNAL bool parse_int(const std::string& s, int& out);
KX_INTERNAL bool parse_real(const std::string& s, double& out);
// A text without surrounding double quotes, in code page 936.
KX_INTERNAL std::string answer_text(const std::string& utf8);

}  // namespace ui
}  // namespace kx
