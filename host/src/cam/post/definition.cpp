// The install's postprocessor list and the post definitions it names.
#include "definition.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "../../core/error.hpp"
#include "../../core/session.hpp"
#include "../../win/paths.hpp"
#include "post.hpp"
#include "uf_errors.h"

namespace kx::cam::post {

namespace {

// Joined straight between the install folder and a file name, so it carries both its leading and
// its trailing backslash.
const char* const kPostFolder = "\\MACH\\resource\\postprocessor\\";
const char* const kPostList = "template_post.dat";

// Event names of `block` lines, by Event.
const char* const kEventNames[kEvents] = {
    "start",      "end",        "operation_start", "operation_end", "tool_change", "spindle_on", "spindle_off",
    "coolant_on", "coolant_off", "rapid",          "rapid_first",   "linear",      "arc_cw",     "arc_ccw",
    "drill",      "drill_dwell", "peck",           "cycle_off",     "comment"};

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  // A text of blanks only ends here; going on would hand npos to substr as a start, which throws.
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Never returns, so the code after a failed check may rely on the values checked.
[[noreturn]] void bad(const std::string& file, int line, const std::string& what) {
  fail(UF_err_cam_post_definition, file + ", line " + std::to_string(line) + ": " + what);
}

// A whole number written in full; one beyond a long is none.
bool whole_number(const std::string& s, long* v) {
  // strtol on an empty text stops at its terminator with 0, which the test below would take for a
  // number.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an ERANGE left by an earlier call would
  // refuse a good number.
  errno = 0;
  *v = std::strtol(s.c_str(), &end, 10);
  // "12x" stops at the x and is refused. A sign is accepted, so "-5" passes and the callers check
  // the range themselves.
  return *end == '\0' && errno != ERANGE;
}

// Block numbers a control reads: at most nine digits, so that counting on by
// the step never leaves a long.
constexpr long kLargestLineNumber = 999'999'999;

// Capitals only: callers use the letter minus 'A' as an index into arrays of 26 without another
// check.
bool is_letter(const std::string& w) { return w.size() == 1 && w[0] >= 'A' && w[0] <= 'Z'; }

// A block line kept as words until the whole file is read, because a group may be defined below
// the blocks that use its codes.
struct RawBlock {
  int line;
  Event event;
  std::vector<std::string> words;
};

// With a group holding G00 and G01, the words "- G01 X Y" give an unnumbered block of one Code and
// two Address words.
Block make_block(const PostDefinition& def, const RawBlock& raw) {
  Block b;
  for (size_t i = 0; i < raw.words.size(); ++i) {
    std::string w = raw.words[i];
    // Only the first word can carry the mark. "-G28" leaves G28 as a word, a lone "-" leaves none;
    // a minus in later words stays part of their text.
    if (i == 0 && w[0] == '-') {
      b.numbered = false;
      w = w.substr(1);
      if (w.empty()) continue;
    }
    BlockWord bw;
    bw.text = w;
    // Tested before the groups, so a single capital is an address even if a group lists it as a
    // code.
    if (is_letter(w)) {
      bw.kind = BlockWord::Address;
      bw.address = w[0];
    } else {
      // The search ends with the first group that holds the code, so a code listed in two groups
      // belongs to the earlier one.
      for (size_t g = 0; g < def.groups.size() && bw.group < 0; ++g)
        for (const std::string& code : def.groups[g])
          if (code == w) bw.group = static_cast<int>(g);
      bw.kind = bw.group >= 0 ? BlockWord::Code : BlockWord::Text;
    }
    b.words.push_back(bw);
  }
  return b;
}

// A byte a definition line may not hold: control characters other than the
// tab (a NUL or an escape would be copied into the NC) and DEL. Bytes of
// 128 and up are the comments' own (code page 936).
bool control_byte(unsigned char c) { return (c < 32 && c != '\t') || c == 127; }

// Where each key that a definition gives once was given, and each format
// letter, modal letter and group name: a second one is refused, never left
// to win over the first without a word.
struct GivenKeys {
  std::map<std::string, int> lines;
  void once(const std::string& file, int line, const std::string& key) {
    // emplace leaves an existing entry alone, so on a repeat the iterator still gives the line of
    // the first one. Keys such as "format X" hold a blank and so cannot clash with a keyword,
    // which is a single word.
    auto it = lines.emplace(key, line);
    if (!it.second)
      bad(file, line, "\"" + key + "\" is given a second time (first on line " + std::to_string(it.first->second) + ")");
  }
};

void refuse_control_bytes(const std::string& raw, const std::string& file, int n) {
  for (size_t i = 0; i < raw.size(); ++i)
    if (control_byte(static_cast<unsigned char>(raw[i]))) {
      char code[8];
      std::snprintf(code, sizeof code, "%02X", static_cast<unsigned char>(raw[i]));
      bad(file, n, std::string("control character 0x") + code + " at column " + std::to_string(i + 1));
    }
}

// format LETTERS... DECIMALS [trim]
void read_format(PostDefinition* def, GivenKeys& given, const std::vector<std::string>& w, const std::string& file,
                 int n) {
  // Word 0 is the keyword. In "format X Y Z 3 trim" the letters are words 1 to 3, the decimals
  // word 4, and the options start at word 5.
  size_t i = 1;
  std::vector<char> letters;
  while (i < w.size() && is_letter(w[i])) letters.push_back(w[i++][0]);
  long decimals = 0;
  if (letters.empty() || i >= w.size() || !whole_number(w[i], &decimals) || decimals < 0 || decimals > 9)
    bad(file, n, "a format needs addresses and a number of decimals 0 to 9");
  bool trim_zeros = false;
  for (++i; i < w.size(); ++i) {
    if (w[i] != "trim") bad(file, n, "unknown format option \"" + w[i] + "\"");
    trim_zeros = true;
  }
  for (char c : letters) {
    // Also refuses a letter repeated within one line, as in "format X X 3".
    given.once(file, n, std::string("format ") + c);
    def->formats[c - 'A'] = WordFormat{static_cast<int>(decimals), trim_zeros};
  }
}

}  // namespace

// Reads all lines first and builds the blocks last. Keys the text does not give keep the defaults
// of PostDefinition, and an error throws, so a caller never gets a half-filled definition.
std::shared_ptr<const PostDefinition> parse_post_definition(const std::string& text, const std::string& file) {
  auto def = std::make_shared<PostDefinition>();
  def->file = file;
  std::vector<RawBlock> blocks;
  GivenKeys given;
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    // Done before trimming, so that the column reported counts from the start of the line as it
    // stands in the file; comment lines are checked too.
    refuse_control_bytes(raw, file, n);
    std::string line = trim(raw);
    // A # opens a comment only at the start of a line; further on it is part of a word.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w = words_of(line);
    const std::string& key = w[0];
    // These four keywords may recur; for the first three the letter or group name is checked for
    // repeats instead, and several blocks of one event add up.
    if (key != "format" && key != "modal" && key != "group" && key != "block") given.once(file, n, key);
    if (key == "format") {
      read_format(def.get(), given, w, file, n);
    } else if (key == "modal") {
      for (size_t i = 1; i < w.size(); ++i) {
        if (!is_letter(w[i])) bad(file, n, "modal words are letters");
        given.once(file, n, "modal " + w[i]);
        def->modal[w[i][0] - 'A'] = true;
      }
    } else if (key == "group") {
      if (w.size() < 3) bad(file, n, "a group needs a name and codes");
      given.once(file, n, "group " + w[1]);
      // Names and code lists grow together, so one index serves both.
      def->group_names.push_back(w[1]);
      def->groups.emplace_back(w.begin() + 2, w.end());
    } else if (key == "line_numbers") {
      if (w.size() == 2 && w[1] == "off") {
        def->line_letter = 0;
        continue;
      }
      // The size test comes first, so the words exist when they are read. At the limits a number
      // plus the step is 1999999998, which still fits a long of 32 bits.
      if (w.size() != 5 || !is_letter(w[1]) || !whole_number(w[2], &def->line_first) ||
          !whole_number(w[3], &def->line_step) || !whole_number(w[4], &def->line_max) || def->line_step <= 0 ||
          def->line_first < 0 || def->line_max < def->line_first || def->line_max > kLargestLineNumber ||
          def->line_step > kLargestLineNumber)
        bad(file, n, "line_numbers needs a letter, first, step and largest number (up to 999999999), or off");
      def->line_letter = w[1][0];
    } else if (key == "separator") {
      if (w.size() != 2 || (w[1] != "none" && w[1] != "space")) bad(file, n, "separator is none or space");
      // Words are split at blanks, so a blank could not be given as itself and goes by name.
      def->separator = w[1] == "space" ? " " : "";
    } else if (key == "program_numbers") {
      long first = 0, last = 0;
      if (w.size() != 3 || !whole_number(w[1], &first) || !whole_number(w[2], &last) || first < 1 || last < first ||
          last > 99999999)
        bad(file, n, "program_numbers needs a first and a largest number, 1 to 99999999");
      def->program_first = first;
      def->program_last = last;
    } else if (key == "dwell_scale") {
      char* end = nullptr;
      if (w.size() != 2) bad(file, n, "dwell_scale needs a number");
      def->dwell_scale = std::strtod(w[1].c_str(), &end);
      // strtod also reads "inf" and "nan" as numbers, hence the finite test. With a scale of 1000
      // a dwell of 0.5 seconds becomes 500.
      if (*end != '\0' || !std::isfinite(def->dwell_scale) || !(def->dwell_scale > 0))
        bad(file, n, "dwell_scale needs a number above 0");
    } else if (key == "units_metric" || key == "units_inch") {
      if (w.size() != 2) bad(file, n, key + " needs one code");
      (key == "units_metric" ? def->units_metric : def->units_inch) = w[1];
    } else if (key == "plane_codes") {
      if (w.size() != 4) bad(file, n, "plane_codes needs the codes of arcs about Z, Y and X");
      // The order Z, Y, X is that of the plane numbers 0, 1, 2 by which the NC writer picks a
      // code.
      for (int i = 0; i < 3; ++i) def->plane_codes[i] = w[i + 1];
    } else if (key == "comment_chars") {
      if (w.size() != 2 || w[1].size() > 2) bad(file, n, "comment_chars needs an opening and a closing character");
      def->comment_open = w[1].substr(0, 1);
      // With a single character the closing text is empty, not the default bracket.
      def->comment_close = w[1].size() > 1 ? w[1].substr(1) : "";
    } else if (key == "block") {
      if (w.size() < 3) bad(file, n, "a block needs an event and words");
      int e = -1;
      // The index found is cast to Event, so the name table and the enum must keep the same order.
      for (int i = 0; i < kEvents; ++i)
        if (w[1] == kEventNames[i]) e = i;
      if (e < 0) bad(file, n, "unknown event \"" + w[1] + "\"");
      blocks.push_back(RawBlock{n, static_cast<Event>(e), std::vector<std::string>(w.begin() + 2, w.end())});
    } else {
      bad(file, n, "unknown keyword \"" + key + "\"");
    }
  }
  // All groups are known by now. File order is kept, and it is the order in which an event's
  // blocks are written.
  for (const RawBlock& b : blocks) def->events[b.event].push_back(make_block(*def, b));
  // Events every programme needs.
  const Event needed[] = {kRapid, kLinear, kArcCw, kArcCcw, kDrill, kCycleOff};
  // The line reported is the last one read. Peck and dwell cycles are not demanded here; the NC
  // writer refuses them when a path needs one.
  for (Event e : needed)
    if (def->events[e].empty()) bad(file, n, std::string("no block for the event ") + kEventNames[e]);
  return def;
}

// Reads the list again on each call, so nothing is kept between calls.
std::vector<PostEntry> installed_posts() {
  std::string list = session().config.install_win + kPostFolder + kPostList;
  std::string machine = map_path(list);
  if (!std::filesystem::exists(machine)) fail(UF_err_file_not_found, list);
  std::istringstream in(read_file(machine, true));
  std::vector<PostEntry> out;
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    PostEntry e;
    std::string* fields[3] = {&e.name, &e.definition, &e.extension};
    size_t at = 0;
    // A line has up to three fields, and text after a third comma is dropped. A line ending in a
    // comma leaves the position equal to its length, where substr still gives an empty text.
    for (int i = 0; i < 3 && at <= line.size(); ++i) {
      size_t comma = line.find(',', at);
      *fields[i] = trim(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    // An entry without a definition is kept here and refused only when load_post is asked for it.
    if (!e.name.empty()) out.push_back(e);
  }
  return out;
}

// The first matching entry wins if the list holds a name twice.
PostEntry find_post(const std::string& name) {
  for (const PostEntry& e : installed_posts())
    if (iequals(e.name, name)) return e;
  fail(UF_err_cam_unknown_post, name);
}

std::shared_ptr<const PostDefinition> load_post(const PostEntry& entry) {
  // Names in subfolders pass, but ".." is refused anywhere, even inside a name such as "a..b".
  const std::string& d = entry.definition;
  // The list names files of the postprocessor folder; nothing outside it.
  if (d.empty() || d.find(':') != std::string::npos || d[0] == '\\' || d[0] == '/' ||
      d.find("..") != std::string::npos)
    fail(UF_err_cam_post_definition, entry.name + ": the list names no definition file inside the postprocessor folder");
  std::string path = session().config.install_win + kPostFolder + d;
  std::string machine = map_path(path);
  // A folder of that name is refused as well as a missing file.
  if (!std::filesystem::is_regular_file(machine))
    fail(UF_err_cam_post_definition, entry.name + ": " + path + " is missing");
  return parse_post_definition(read_file(machine, true), d);
}

}  // namespace kx::cam::post
