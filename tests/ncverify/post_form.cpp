// Post definitions and the blocks they form.
#include "post_form.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace ncv {

namespace {

// Reads post definitions into number formats, code groups and event blocks, and tells whether a
// line could have been formed by one of those blocks. The post list leads to the definition files,
// and posts that name the same file share one parsed definition. Within a file, settings and
// formats are stored as they are met, while blocks wait until the end because sorting their words
// needs the groups and formats. Matching first takes off the line number, then tries each block's
// words in order, going back over optional words and free text until the whole line is used up. A
// failed read returns false with the reason in the error string.
const char* const kEvents[] = {"start",      "end",         "operation_start", "operation_end", "tool_change",
                               "spindle_on", "spindle_off", "coolant_on",      "coolant_off",   "rapid",
                               "rapid_first", "linear",     "arc_cw",          "arc_ccw",       "drill",
                               "drill_dwell", "peck",       "cycle_off",       "comment"};
// make_block refuses a literal holding any other brace text, an unclosed brace included, so
// text_ends can count on finding the closing brace.
const char* const kHoles[] = {"{program}", "{operation}", "{tool}", "{units}", "{program_number}", "{comment}"};

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The word must be a number to its last character: "12" and "-5" pass, "12x" and an empty word do
// not. Negative values pass, so callers check the range themselves.
bool whole(const std::string& s, long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtol(s.c_str(), &end, 10);
  return *end == '\0';
}

bool is_letter(const std::string& w) { return w.size() == 1 && w[0] >= 'A' && w[0] <= 'Z'; }

int group_of(const PostDefinition& d, const std::string& code) {
  for (size_t g = 0; g < d.groups.size(); ++g)
    if (std::find(d.groups[g].begin(), d.groups[g].end(), code) != d.groups[g].end()) return static_cast<int>(g);
  return -1;
}

// State of one read of one definition. It holds references to the caller's strings and definition,
// so it must not outlive the call. `given` remembers the keys that may appear only once.
struct Reader {
  const std::string& file;
  PostDefinition& def;
  std::string& error;
  std::set<std::string> given;
  std::vector<std::pair<int, std::vector<std::string>>> blocks;  // read once the groups are known
  bool fail(int line, const std::string& what) {
    error = file + ", line " + std::to_string(line) + ": " + what;
    return false;
  }
};

// In "format X Y 3 trim" n is 5 and trim is set, so `last` is 3: the decimals are w[3] and the
// letters w[1] to w[2]. Without "trim" the decimals are the last word.
bool read_format(Reader& r, int line, const std::vector<std::string>& w) {
  size_t n = w.size();
  bool trim = n > 2 && w.back() == "trim";
  long decimals;
  size_t last = trim ? n - 2 : n - 1;
  if (n < 3 || !whole(w[last], decimals) || decimals < 0 || decimals > 9) return r.fail(line, "format: letters, then decimals");
  for (size_t i = 1; i < last; ++i) {
    if (!is_letter(w[i])) return r.fail(line, "format: " + w[i] + " is no address letter");
    NumberFormat& f = r.def.formats[w[i][0] - 'A'];
    // Negative decimals mark a letter that has no format yet. Since the entry is filled inside
    // this loop, a letter repeated on one line is caught as well.
    if (f.decimals >= 0) return r.fail(line, "format of " + w[i] + " given twice");
    f = {static_cast<int>(decimals), trim};
  }
  return true;
}

bool read_setting(Reader& r, int line, const std::vector<std::string>& w) {
  const std::string& key = w[0];
  PostDefinition& d = r.def;
  long a = 0, b = 0, c = 0;
  if (key == "modal") return true;  // what is left out, not how a block is formed
  if (key == "group") {
    if (w.size() < 3) return r.fail(line, "group: a name and its codes");
    d.groups.emplace_back(w.begin() + 2, w.end());
    return true;
  }
  // "modal" and "group" have returned by now, so they may be repeated, each group line adding a
  // group. Other keys are accepted once.
  if (!r.given.insert(key).second) return r.fail(line, key + " given twice");
  if (key == "line_numbers") {
    if (w.size() == 2 && w[1] == "off") return true;
    // The word count is tested first, so the indexing after it stays in range. A step of zero or
    // less is refused.
    if (w.size() != 5 || !is_letter(w[1]) || !whole(w[2], a) || !whole(w[3], b) || !whole(w[4], c) || b <= 0)
      return r.fail(line, "line_numbers: off, or letter, first, step, largest");
    d.line_letter = w[1][0], d.line_first = a, d.line_step = b, d.line_largest = c;
  } else if (key == "separator") {
    if (w.size() != 2 || (w[1] != "none" && w[1] != "space")) return r.fail(line, "separator: none or space");
    d.separator = w[1] == "none" ? "" : " ";
  } else if (key == "dwell_scale") {
    if (w.size() != 2) return r.fail(line, "dwell_scale: one number");
  } else if (key == "units_metric" || key == "units_inch") {
    if (w.size() != 2) return r.fail(line, key + ": one code");
    (key == "units_metric" ? d.units_metric : d.units_inch) = w[1];
  } else if (key == "plane_codes") {
    if (w.size() != 4) return r.fail(line, "plane_codes: three codes");
    for (int i = 0; i < 3; ++i) d.plane_codes[i] = w[i + 1];
  } else if (key == "comment_chars") {
    if (w.size() != 2 || w[1].size() != 2) return r.fail(line, "comment_chars: two characters");
    d.comment_open = w[1][0], d.comment_close = w[1][1];
  } else if (key == "program_numbers") {
    if (w.size() != 3 || !whole(w[1], a) || !whole(w[2], b) || a < 0 || b < a)
      return r.fail(line, "program_numbers: first and last");
    d.program_first = a, d.program_last = b;
  } else {
    return r.fail(line, "unknown key " + key);
  }
  return true;
}

// Sorts each word by the first test that fits: a single capital is an address, a word listed in a
// group is a code, and what is left is literal text. Addresses and codes are optional, so a line
// may leave them out. It must run after all groups and formats are read, or a code would be taken
// for literal text.
bool make_block(Reader& r, int line, const std::vector<std::string>& w) {
  PostBlock b;
  b.event = w[1];
  b.line = line;
  if (std::find(std::begin(kEvents), std::end(kEvents), b.event) == std::end(kEvents))
    return r.fail(line, "unknown event " + b.event);
  for (size_t i = 2; i < w.size(); ++i) {
    std::string t = w[i];
    // A leading minus on the first word marks the block as unnumbered and is not part of the text:
    // "-%" leaves "%", while "-" alone adds no word.
    if (i == 2 && t[0] == '-') {
      b.numbered = false;
      t = t.substr(1);
      if (t.empty()) continue;
    }
    PostWord pw;
    pw.text = t;
    if (is_letter(t)) {
      pw.kind = PostWord::address, pw.letter = t[0], pw.optional = true;
      // match_present looks up the format by letter without checking that it was given, and relies
      // on this refusal.
      if (r.def.formats[t[0] - 'A'].decimals < 0) return r.fail(line, "no format for the address " + t);
    } else if (group_of(r.def, t) >= 0) {
      pw.kind = PostWord::code, pw.optional = true;
    } else {
      for (size_t at = t.find('{'); at != std::string::npos; at = t.find('{', at + 1)) {
        size_t end = t.find('}', at);
        std::string hole = end == std::string::npos ? t.substr(at) : t.substr(at, end - at + 1);
        if (std::find(std::begin(kHoles), std::end(kHoles), hole) == std::end(kHoles))
          return r.fail(line, "unknown text " + hole);
      }
    }
    b.words.push_back(pw);
  }
  // An arc names its plane when another is in force.
  if (b.event == "arc_cw" || b.event == "arc_ccw") {
    PostWord plane;
    plane.kind = PostWord::plane, plane.optional = true;
    // The plane goes in front, so with plane codes G17 G18 G19 a line may read "G17 G2 X1.000" but
    // not "G2 G17 X1.000".
    b.words.insert(b.words.begin(), plane);
  }
  if (b.words.empty()) return r.fail(line, "a block without words");
  r.def.blocks.push_back(b);
  return true;
}

// ---- matching a line

struct Matcher {
  const PostDefinition& def;
  const std::string& s;
  const std::vector<PostWord>& w;
};

// True when words i onwards can use up the line from `pos` exactly to its end. `any` says that a
// word has already been matched, so a separator is due before the next. Declared ahead because it
// and match_present call each other.
bool match_from(const Matcher& m, size_t i, size_t pos, bool any);

// A number as the address's format writes it; the end of it, or npos.
size_t number_end(const std::string& s, size_t p, NumberFormat f) {
  if (p < s.size() && s[p] == '-') ++p;
  size_t digits = p;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
  if (p == digits) return std::string::npos;
  // An address without decimals takes no point at all: "5" passes and "5." fails. With decimals
  // the point is required, even when no digit follows it.
  if (f.decimals == 0) return p < s.size() && s[p] == '.' ? std::string::npos : p;
  if (p >= s.size() || s[p] != '.') return std::string::npos;
  size_t dec = ++p;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
  int n = static_cast<int>(p - dec);
  // With three decimals and trim, "10." and "10.5" pass, but "10.50" fails for its trailing zero
  // and "10.5001" for its length. Without trim exactly three digits are needed, as in "10.500".
  if (f.trim ? (n > f.decimals || (n > 0 && s[p - 1] == '0')) : n != f.decimals) return std::string::npos;
  return p;
}

bool code_at(const std::string& s, size_t p, const std::string& code) {
  if (s.compare(p, code.size(), code) != 0) return false;
  size_t e = p + code.size();
  // Keeps G1 from matching the start of "G17" or "G1.1". A letter may follow directly, as in
  // "G1X5.000" when there is no separator.
  return e >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[e])) || s[e] == '.');
}

// The ends a text word with holes may take at `p`.
void text_ends(const Matcher& m, const std::string& t, size_t ti, size_t p, std::vector<size_t>& ends) {
  if (ti == t.size()) {
    ends.push_back(p);
    return;
  }
  if (t[ti] != '{') {
    if (p < m.s.size() && m.s[p] == t[ti]) text_ends(m, t, ti + 1, p + 1, ends);
    return;
  }
  size_t close = t.find('}', ti);
  std::string hole = t.substr(ti, close - ti + 1);
  size_t next = close + 1;
  if (hole == "{units}") {
    for (const std::string* u : {&m.def.units_metric, &m.def.units_inch})
      if (m.s.compare(p, u->size(), *u) == 0) text_ends(m, t, next, p + u->size(), ends);
  } else if (hole == "{program_number}") {
    size_t e = p;
    while (e < m.s.size() && std::isdigit(static_cast<unsigned char>(m.s[e]))) ++e;
    // The run of digits is taken whole and must not be empty; shorter ends are not offered.
    if (e > p) text_ends(m, t, next, e, ends);
  } else {
    // Free text: anything short of the comment's closing character.
    for (size_t e = p; e <= m.s.size(); ++e) {
      // Each length is tried, the empty one included. For "({operation})" on "(AB)" with ")" as
      // closing character, ends 1 and 2 fail on the following ")" and end 3 succeeds, giving 4.
      text_ends(m, t, next, e, ends);
      if (e < m.s.size() && m.s[e] == m.def.comment_close) break;
    }
  }
}

bool match_present(const Matcher& m, size_t i, size_t p) {
  const PostWord& w = m.w[i];
  switch (w.kind) {
    case PostWord::address: {
      if (p >= m.s.size() || m.s[p] != w.letter) return false;
      size_t e = number_end(m.s, p + 1, m.def.formats[w.letter - 'A']);
      return e != std::string::npos && match_from(m, i + 1, e, true);
    }
    case PostWord::code:
      return code_at(m.s, p, w.text) && match_from(m, i + 1, p + w.text.size(), true);
    case PostWord::plane:
      for (const std::string& c : m.def.plane_codes)
        if (code_at(m.s, p, c) && match_from(m, i + 1, p + c.size(), true)) return true;
      return false;
    case PostWord::literal: {
      std::vector<size_t> ends;
      text_ends(m, w.text, 0, p, ends);
      // A literal can end in several places, so each end is tried until the remaining words fit.
      for (size_t e : ends)
        if (match_from(m, i + 1, e, true)) return true;
      return false;
    }
  }
  return false;
}

bool match_from(const Matcher& m, size_t i, size_t pos, bool any) {
  // Requiring `any` keeps a block of optional words alone from matching an empty line.
  if (i == m.w.size()) return any && pos == m.s.size();
  // Leaving the word out is tried first, then taking it. For a block of G1, X and Y, "X5.000
  // Y2.000" matches by skipping G1, but "Y2.000 X5.000" does not, as the order of words is fixed.
  if (m.w[i].optional && match_from(m, i + 1, pos, any)) return true;
  size_t p = pos;
  if (any) {
    // The separator is looked for only between matched words, so a leading or trailing space makes
    // the line fail.
    if (m.s.compare(p, m.def.separator.size(), m.def.separator) != 0) return false;
    p += m.def.separator.size();
  }
  return match_present(m, i, p);
}

}  // namespace

bool read_post_definition(const std::string& text, const std::string& file, PostDefinition& out, std::string& error) {
  out = PostDefinition{};
  out.file = file;
  Reader r{file, out, error, {}, {}};
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    // Tab and carriage return are let through because words_of splits on them as white space.
    for (char c : raw)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
        return r.fail(line, "a control character");
    std::vector<std::string> w = words_of(raw);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "format") {
      if (!read_format(r, line, w)) return false;
    } else if (w[0] == "block") {
      if (w.size() < 3) return r.fail(line, "block: an event and its words");
      r.blocks.push_back({line, w});
    } else if (!read_setting(r, line, w)) {
      return false;
    }
  }
  // Blocks last: which words are codes of a group is known then.
  for (const auto& b : r.blocks)
    if (!make_block(r, b.first, b.second)) return false;
  return true;
}

bool read_post_definitions(const std::string& dir, PostDefinitions& out, std::string& error) {
  out = PostDefinitions{};
  std::string list = dir + "/template_post.dat";
  std::ifstream in(list);
  if (!in) {
    error = "no post list " + list;
    return false;
  }
  std::string raw;
  while (std::getline(in, raw)) {
    // The carriage return of a CRLF line would otherwise end up in the last field, or make a blank
    // line look filled.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.empty() || raw[0] == '#') continue;
    PostEntry e;
    std::istringstream fields(raw);
    std::getline(fields, e.post, ',');
    std::getline(fields, e.file, ',');
    std::getline(fields, e.extension, ',');
    for (size_t d = 0; d < out.definitions.size(); ++d)
      if (out.definitions[d].file == e.file) e.definition = static_cast<int>(d);
    if (e.definition < 0) {
      std::ifstream def(dir + "/" + e.file, std::ios::binary);
      if (!def) {
        error = list + ": no definition " + e.file + " for " + e.post;
        return false;
      }
      std::ostringstream text;
      text << def.rdbuf();
      PostDefinition d;
      if (!read_post_definition(text.str(), e.file, d, error)) return false;
      // The index is taken before the push, so it is the place the new definition will get. Posts
      // hold indices, which stay valid as the vector grows.
      e.definition = static_cast<int>(out.definitions.size());
      out.definitions.push_back(d);
    }
    out.posts.push_back(e);
  }
  return true;
}

// `number` is -1 when no line number is recognised. Otherwise it is set even if no block matches,
// and it is not compared here with the definition's first, step or largest.
bool definition_forms(const PostDefinition& def, const std::string& line, long& number) {
  number = -1;
  std::string rest = line;
  bool numbered = false;
  if (def.line_letter && !line.empty() && line[0] == def.line_letter) {
    size_t e = 1;
    while (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e]))) ++e;
    // Needs at least one digit and then the separator. With letter N and a space, "N10 G1 X5.000"
    // gives number 10 and rest "G1 X5.000"; "N10" alone is kept whole as an unnumbered line.
    if (e > 1 && line.compare(e, def.separator.size(), def.separator) == 0) {
      number = std::atol(line.c_str() + 1);
      rest = line.substr(e + def.separator.size());
      numbered = true;
    }
  }
  for (const PostBlock& b : def.blocks) {
    // When the definition numbers its lines, a numbered block fits only numbered lines and an
    // unnumbered block only the others. Without a line letter the mark is ignored.
    if (def.line_letter && b.numbered != numbered) continue;
    Matcher m{def, rest, b.words};
    if (match_from(m, 0, 0, false)) return true;
  }
  return false;
}

}  // namespace ncv
