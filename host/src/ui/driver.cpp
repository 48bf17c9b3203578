// The event queue of the interaction layer: every question asks here, and the
// answer comes from the answers file, then the terminal, or nobody.
#include "driver.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../win/paths.hpp"
#include "display.hpp"
#include "styler.hpp"

namespace kx {

namespace {

// Hands a running command the answers to its questions, from one process-wide state. ui::ask takes
// the loaded answers strictly in order, turns to the terminal once they are used up, and otherwise
// gives the request's automatic keyword. An answer that does not fit is never skipped: it becomes
// the run's failure, and after that questions get automatic answers. Message boxes go through
// acknowledge instead, and a caller may look ahead with peek_next_answer and then call
// take_next_answer. Loading answers replaces the whole state, so the loaders carry the terminal
// flags over by hand.
struct FileAnswer {
  int line = 0;
  std::string text;
  bool used = false;
};

// Answers before next are used, those from next on are not. tty_in and tty_out are both null or
// both set, and may be the same stream.
struct DriverState {
  std::string file;
  std::vector<FileAnswer> answers;
  size_t next = 0;            // first answer not used yet
  bool terminal = false;
  bool echo_transcript = false;
  FILE* tty_in = nullptr;
  FILE* tty_out = nullptr;
  bool terminal_closed = false;   // end of input: Cancel from then on
  std::string failure;
  // An answer taken from the file by ask or take_next_answer, or a fitting one from the terminal,
  // sets this back to 0, so only an unbroken row of automatic answers reaches the limit.
  long automatic_in_a_row = 0;
  size_t transcript_shown = 0;   // entries the person at the terminal has seen
};

DriverState& state() {
  static DriverState s;
  return s;
}

// Steps whenever an answer is used or the answers are replaced.
size_t g_answer_serial = 0;

// A command that asks again after every Cancel would never end a run that
// nobody answers; stop the process instead of hanging a batch or a test.
const long kMaxAutomaticAnswers = 10000;

void load_answers(DriverState& s, std::istream& in) {
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // compare clamps its count to the line's length, so a first line shorter than three bytes just
    // does not match.
    if (n == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);   // editors' UTF-8 mark
    // getline leaves the \r of a CRLF file in place; without this an empty line would count as an
    // answer and a keyword alone on its line would fit no request.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line[b] == '#') continue;
    size_t e = line.find_last_not_of(" \t");
    s.answers.push_back({n, line.substr(b, e - b + 1), false});
  }
}

// Standard streams stay open for the rest of the process, and a /dev/tty stream sits in both
// pointers, so it must be closed only once.
void close_terminal(DriverState& s) {
  if (s.tty_in && s.tty_in != stdin) std::fclose(s.tty_in);
  if (s.tty_out && s.tty_out != stderr && s.tty_out != s.tty_in) std::fclose(s.tty_out);
  s.tty_in = s.tty_out = nullptr;
}

// Opens at the first use and keeps the streams. In the fallback, prompts go to standard error,
// which leaves standard output free of them.
bool open_terminal(DriverState& s) {
  if (s.tty_in) return true;
  if (FILE* t = std::fopen("/dev/tty", "r+")) {
    s.tty_in = s.tty_out = t;
  } else {
    s.tty_in = stdin;
    s.tty_out = stderr;
  }
  return true;
}

// Only the keyword is lowered; the rest keeps its case for names and texts. "Pick name=BASE" gives
// "pick" and "name=BASE". A blank line gives an empty keyword, on which ask_terminal prompts
// again.
ui::Answer parse_line(const std::string& line, const std::string& where) {
  ui::Answer a;
  a.line = line;
  a.where = where;
  size_t b = line.find_first_not_of(" \t");
  if (b == std::string::npos) return a;
  size_t e = line.find_first_of(" \t", b);
  a.keyword = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
  std::transform(a.keyword.begin(), a.keyword.end(), a.keyword.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (e != std::string::npos) {
    size_t r = line.find_first_not_of(" \t", e);
    if (r != std::string::npos) a.rest = line.substr(r);
  }
  return a;
}

bool fits(const ui::Request& r, const std::string& keyword) {
  return std::find(r.accepts.begin(), r.accepts.end(), keyword) != r.accepts.end();
}

std::string accepted_list(const ui::Request& r) {
  std::string out;
  for (const auto& k : r.accepts) out += (out.empty() ? "" : ", ") + k;
  return out;
}

// Once set, the failure makes ask answer automatically, and only clearing the whole state removes
// it.
void set_failure(DriverState& s, const std::string& why) {
  if (!s.failure.empty()) return;   // the first failure is the one to read
  s.failure = why;
  session().transcript.add_utf8("driver", why);
}

// The 10001st automatic answer in a row ends the process with exit code 4, so this may not return.
ui::Answer automatic(const ui::Request& r) {
  DriverState& s = state();
  if (++s.automatic_in_a_row > kMaxAutomaticAnswers) {
    std::fprintf(stderr, "kxrun: the command keeps asking after Cancel (%s: %s); stopped\n", r.what.c_str(),
                 r.prompt.c_str());
    if (!s.failure.empty()) std::fprintf(stderr, "kxrun: %s\n", s.failure.c_str());
    // _Exit runs no destructors or exit handlers and need not flush open streams, so their pending
    // output is written here first.
    std::fflush(nullptr);
    std::_Exit(4);
  }
  ui::Answer a;
  a.keyword = r.automatic;
  a.line = r.automatic;
  a.automatic = true;
  return a;
}

void terminal_write(DriverState& s, const std::string& text) {
  std::fputs(text.c_str(), s.tty_out);
  // The prompt "> " has no newline to push it out, and C requires a flush before reading from an
  // update stream that was just written.
  std::fflush(s.tty_out);
}

// Reads one line at the terminal; false at the end of input.
bool terminal_read(DriverState& s, std::string& line) {
  line.clear();
  int c;
  while ((c = std::fgetc(s.tty_in)) != EOF && c != '\n') line += static_cast<char>(c);
  // Input that ends without a newline still gives its last line: "ok" and then the end returns
  // true, and the next call returns false.
  if (c == EOF && line.empty()) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// What the command showed since the last question, for a person whose
// transcript goes elsewhere (a file); otherwise it is on the screen already.
void show_transcript(DriverState& s) {
  const auto& entries = session().transcript.entries();
  if (s.transcript_shown > entries.size()) s.transcript_shown = 0;   // the transcript was cleared
  bool echo = s.echo_transcript;
  // Entries count as seen even without echo, so turning echo on later through use_terminal does
  // not replay them.
  for (; s.transcript_shown < entries.size(); ++s.transcript_shown) {
    if (!echo) continue;
    const TranscriptEntry& e = entries[s.transcript_shown];
    std::string text = e.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Leading line breaks go too, so that the kind and the text share a line; an entry of nothing
    // but line breaks is left out.
    size_t b = text.find_first_not_of("\r\n");
    if (b == std::string::npos) continue;
    terminal_write(s, "   [" + e.kind + "] " + text.substr(b) + "\n");
  }
}

std::string terminal_header(const ui::Request& r) {
  std::string out = "\n== " + r.what + ": " + r.prompt + "\n";
  if (r.details) out += r.details();
  out += "   answers: " + accepted_list(r) + "  (? repeats this)\n";
  return out;
}

// The order of the tests matters: nothing is opened unless the terminal is switched on and its
// input has not ended.
bool terminal_usable(DriverState& s) { return s.terminal && !s.terminal_closed && open_terminal(s); }

// Unlike a file answer, a misfit here costs nothing: the person is told and asked again until an
// answer fits or the input ends.
ui::Answer ask_terminal(DriverState& s, const ui::Request& r) {
  show_transcript(s);
  terminal_write(s, terminal_header(r));
  for (;;) {
    terminal_write(s, "> ");
    std::string line;
    if (!terminal_read(s, line)) {
      s.terminal_closed = true;
      terminal_write(s, "\n(end of input: Cancel from now on)\n");
      return automatic(r);
    }
    ui::Answer a = parse_line(line, "terminal");
    if (a.keyword.empty()) continue;
    if (a.keyword == "?" || a.keyword == "help") {
      terminal_write(s, terminal_header(r));
      continue;
    }
    if (!fits(r, a.keyword)) {
      terminal_write(s, "   that does not answer " + r.what + "; answers: " + accepted_list(r) + "\n");
      continue;
    }
    s.automatic_in_a_row = 0;
    return a;
  }
}

}  // namespace

// The file is opened before anything is cleared, so a path that cannot be read leaves the earlier
// answers in place.
void use_answers_file(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail(UF_err_file_not_found, "cannot read answers file " + path);
  bool terminal = state().terminal, echo = state().echo_transcript;
  clear_answers();
  DriverState& s = state();
  s.terminal = terminal;
  s.echo_transcript = echo;
  s.file = path;
  load_answers(s, in);
  ++g_answer_serial;
}

void use_answers_text(const std::string& text, const std::string& name) {
  bool terminal = state().terminal, echo = state().echo_transcript;
  clear_answers();
  DriverState& s = state();
  s.terminal = terminal;
  s.echo_transcript = echo;
  s.file = name;
  std::istringstream in(text);
  load_answers(s, in);
  ++g_answer_serial;
}

// Opens and closes nothing: the streams are opened by the first question that needs them and
// closed by clear_answers.
void use_terminal(bool on, bool echo_transcript) {
  state().terminal = on;
  state().echo_transcript = echo_transcript;
}

void clear_answers() {
  DriverState& s = state();
  // Must come before the assignment below, which overwrites the stream pointers.
  close_terminal(s);
  s = DriverState();
  ui::reset_display();   // temporary marks belong to the session that is reset
}

// Names only the first unused answer, even when several are left.
std::string unused_answers() {
  const DriverState& s = state();
  for (const FileAnswer& a : s.answers)
    if (!a.used) return s.file + ":" + std::to_string(a.line) + ": answer not used: " + a.text;
  return "";
}

std::string driver_failure() { return state().failure; }

void finish_terminal() {
  DriverState& s = state();
  // Tests the stream, not the flag: if no question ever reached the terminal, nothing is opened
  // just to show the transcript.
  if (s.tty_out) show_transcript(s);
}

namespace ui {

Answer ask(const Request& r) {
  DriverState& s = state();
  if (!s.failure.empty()) return automatic(r);
  if (s.next < s.answers.size()) {
    FileAnswer& fa = s.answers[s.next];
    std::string where = s.file + ":" + std::to_string(fa.line);
    Answer a = parse_line(fa.text, where);
    // On a misfit next does not move and the answer stays unused, so unused_answers reports it as
    // well as driver_failure.
    if (!fits(r, a.keyword)) {
      set_failure(s, where + ": the command asks for " + r.what + " (" + r.prompt + "), answered by " +
                         accepted_list(r) + "; the answer is: " + fa.text);
      return automatic(r);
    }
    fa.used = true;
    ++s.next;
    ++g_answer_serial;
    s.automatic_in_a_row = 0;
    return a;
  }
  if (terminal_usable(s)) return ask_terminal(s, r);
  // Running out is a failure only when answers were loaded under a name; with no file at all,
  // automatic answers are the normal course.
  if (!s.file.empty()) {
    set_failure(s, s.file + ": no answer left for " + r.what + " (" + r.prompt + ")");
  }
  return automatic(r);
}

// The result tells the caller whether to ask again. An automatic answer returns false without a
// failure, since nobody wrote it.
bool reject(const Answer& a, const std::string& why) {
  DriverState& s = state();
  if (a.where == "terminal" && s.tty_out) {
    terminal_write(s, "   " + why + "\n");
    return true;
  }
  if (!a.automatic) set_failure(s, a.where + ": " + why + ": " + a.line);
  return false;
}

void acknowledge(const std::string& prompt) {
  DriverState& s = state();
  if (!s.failure.empty()) return;
  if (s.next < s.answers.size()) {
    // Its own keyword anywhere; "ok" only outside UIStyler dialogs, where an
    // "ok" meant for the dialog behind the box must not be taken by a box the
    // script did not foresee.
    FileAnswer& fa = s.answers[s.next];
    ui::Answer a = parse_line(fa.text, s.file + ":" + std::to_string(fa.line));
    // Another answer stays in place for the question it was written for, and the box counts as
    // confirmed.
    if (a.keyword != "message" && (a.keyword != "ok" || ui::dialog_running())) return;
    fa.used = true;
    ++s.next;
    ++g_answer_serial;
    std::string want = a.rest;
    if (want.size() >= 2 && want.front() == '"' && want.back() == '"') want = want.substr(1, want.size() - 2);
    // Any part of the prompt will do, but case counts: "Done" fits "Done: 3 files", "done" does
    // not. On a mismatch the answer is already used.
    if (!want.empty() && prompt.find(want) == std::string::npos)
      set_failure(s, a.where + ": the message box shows \"" + prompt + "\", not: " + fa.text);
    return;
  }
  if (terminal_usable(s)) {
    show_transcript(s);
    (void)prompt;   // shown with the transcript above
    terminal_write(s, "   (Enter: OK) ");
    std::string line;
    // The end of input confirms this box, but later questions no longer go to the terminal.
    if (!terminal_read(s, line)) s.terminal_closed = true;
  }
}

bool peek_next_answer(Answer& out) {
  DriverState& s = state();
  if (!s.failure.empty() || s.next >= s.answers.size()) return false;
  const FileAnswer& fa = s.answers[s.next];
  out = parse_line(fa.text, s.file + ":" + std::to_string(fa.line));
  return true;
}

// Does not check that the answer fits, so the caller peeks first and decides. At the end of the
// answers it does nothing.
void take_next_answer() {
  DriverState& s = state();
  if (s.next >= s.answers.size()) return;
  s.answers[s.next].used = true;
  ++s.next;
  ++g_answer_serial;
  s.automatic_in_a_row = 0;
}

// The counter lies outside DriverState, so a reset does not bring back a value that a caller may
// have kept for comparison.
size_t answer_serial() { return g_answer_serial; }

bool has_driver() {
  const DriverState& s = state();
  return s.failure.empty() && (s.next < s.answers.size() || (s.terminal && !s.terminal_closed));
}

void note_answer(const Answer& a, const std::string& text) {
  // set_failure has already put its message into the transcript, hence "above".
  std::string why = state().failure.empty() ? "no answers file or terminal" : "after the failure above";
  session().transcript.add_utf8("answer", a.automatic ? text + " (" + why + ")" : text);
}

// Quotes may open inside a word and are dropped: name="A B" 3 gives "name=A B" and "3". A pair ""
// alone gives an empty word, and an unclosed quote runs to the end.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::string w;
    bool quoted = false;
    while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
      if (text[i] == '"') quoted = !quoted;
      else w += text[i];
      ++i;
    }
    out.push_back(w);
  }
  return out;
}

// The whole text must be a number: "12x" fails and leaves out unchanged. The explicit limits are
// needed where long is wider than int; -2147483648 is refused too.
bool parse_int(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < -2147483647L || v > 2147483647L) return false;
  out = static_cast<int>(v);
  return true;
}

// Leaves out unchanged on failure. A value too large for a double, such as 1e999, sets errno and
// is refused.
bool parse_real(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || errno != 0) return false;
  out = v;
  return true;
}

std::string answer_text(const std::string& utf8) {
  std::string t = utf8;
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return utf8_to_cp936(t);
}

}  // namespace ui
}  // namespace kx
