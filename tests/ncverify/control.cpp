// What a control reads: each file block by block, then the files of each
// folder together.
#include "control.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "block_text.hpp"

namespace ncv {

namespace {

// ---- a block as the control splits it: words of a letter and a number,
// comments in parentheses

struct Word {
  // Stored in upper case, so a search must ask for a capital.
  char letter;
  double value;
};

// The words keep their order and a letter may occur more than once, as G does in "G91 G28 Z0".
struct ReadBlock {
  std::vector<Word> words;
  std::string comment;
  bool has(char c) const { return find(c) != nullptr; }
  // Gives the first word of the letter. The pointer goes into words and holds only as long as that
  // vector is unchanged.
  const Word* find(char c) const {
    for (const Word& w : words)
      if (w.letter == c) return &w;
    return nullptr;
  }
  // Looks through every word of the letter: in "G91 G28 Z0" find('G') would stop at 91 and miss
  // the 28.
  bool code(char c, double v) const {
    for (const Word& w : words)
      if (w.letter == c && std::fabs(w.value - v) < 1e-9) return true;
    return false;
  }
};

// The words of each piece of code; a letter without a number is passed
// over, as are the characters between words.
ReadBlock read_block(const std::string& raw) {
  ReadBlock b;
  BlockText text = split_block(raw);
  b.comment = text.comment;
  for (const std::string& code : text.code) {
    for (size_t i = 0; i < code.size(); ++i) {
      char c = code[i];
      if (!std::isalpha(static_cast<unsigned char>(c))) continue;
      char* end = nullptr;
      double v = std::strtod(code.c_str() + i + 1, &end);
      // The end has not moved when no number follows the letter.
      if (end == code.c_str() + i + 1) continue;
      b.words.push_back({static_cast<char>(std::toupper(static_cast<unsigned char>(c))), v});
      // Stops on the number's last character, because the loop's own step then moves to the next
      // one; without the -1 the letter M of "T1M06" would be skipped.
      i = static_cast<size_t>(end - code.c_str()) - 1;
    }
  }
  return b;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    // getline takes off only the line feed, so the carriage return of a Windows line end is
    // removed here. character_findings reads the raw text instead, where it is still present.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// One finding line per kind and file: how often, and the first place.
struct Count {
  int n = 0;
  std::string where, detail;
  void add(const std::string& op, const std::string& what) {
    // Only the first call stores its place and text; later ones just raise the count.
    if (n++ == 0) where = op, detail = what;
  }
};

void emit(std::vector<Line>& out, const std::string& file, const std::string& kind, const Count& c) {
  // A count of zero gives no line, and a finding without an operation shows "-" in its place.
  if (c.n) out.push_back({file, c.where.empty() ? "-" : c.where, "control/" + kind, c.detail, static_cast<double>(c.n)});
}

std::string at_line(int line, const std::string& what) { return "NC line " + std::to_string(line) + ": " + what; }

// ---- tool changes and length offsets

struct ToolUse {
  int number;
  std::string tool, file;
  int line;
  std::string op;
};

// What stays in force from block to block within one file; -1 stands for nothing read yet.
struct ToolState {
  double selected = -1;  // the T word in force
  bool offset = false;   // G43 in force
  double h = -1;         // the H register in force
  bool pending = false;  // a change whose first move along Z is still to come
  double number = -1;
  int changed_at = 0;
};

// One tool on the spindle: the same shape, whatever size a side the name
// says it was programmed for (D10-0.2 and D10-0.05 are one D10) or which
// copy it names.
bool same_tool(const std::string& a, const std::string& b) {
  // Equal names are one tool even if they cannot be read as a size.
  if (a == b) return true;
  Tool ta, tb;
  // A name that cannot be read matches nothing but itself.
  if (!tool_from_name(a, ta) || !tool_from_name(b, tb)) return false;
  return ta.taper == tb.taper && ta.diameter == tb.diameter && ta.corner == tb.corner &&
         ta.tip_diameter == tb.tip_diameter && ta.half_angle == tb.half_angle;
}

// Moves to a reference point (G28, G30) or in machine coordinates (G53); their Z does not count as
// the tool's first move along Z.
bool is_home(const ReadBlock& b) { return b.code('G', 28) || b.code('G', 30) || b.code('G', 53); }

std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The length offset the tool moves along Z with: G43 with H its own number.
void check_offset(ToolState& s, const ReadBlock& b, int line, const std::string& op, Count& bad) {
  // A home move leaves the check pending, so the first working Z after it is still judged.
  if (!s.pending || !b.has('Z') || is_home(b)) return;
  // Cleared before judging, so one tool change gives at most one finding. After T2 M06, "G43 Z30.
  // H1" is reported because 1 is not 2, and later Z moves are passed over.
  s.pending = false;
  std::string t = "T" + number_text(s.number);
  if (!s.offset)
    bad.add(op, at_line(line, t + " (changed on line " + std::to_string(s.changed_at) + ") moves along Z without G43"));
  else if (s.h != s.number)
    bad.add(op, at_line(line, t + " moves along Z with G43 H" + number_text(s.h) + ": not its length register"));
}

void tool_findings(const Posted& p, std::vector<Line>& out, std::vector<ToolUse>& uses) {
  Count zero, none, offset, twice;
  std::map<double, std::string> names;
  ToolState s;
  std::string op;
  std::vector<std::string> lines = lines_of(p.text);
  for (size_t i = 0; i < lines.size(); ++i) {
    int line = static_cast<int>(i) + 1;
    ReadBlock b = read_block(lines[i]);
    // A comment standing alone, or with just a line number, names the operation for the findings
    // that follow. One beside other words, as in "T1 M06 (D10)", names the tool and must not
    // replace it.
    if (!b.comment.empty() && (b.words.empty() || (b.words.size() == 1 && b.words[0].letter == 'N'))) op = b.comment;
    // The words of a block are taken in before its tool change and Z move are judged, since "T1
    // M06" and "G43 Z30. H1" each give the value and its use together.
    if (const Word* t = b.find('T')) s.selected = t->value;
    if (b.code('G', 49)) s.offset = false;
    if (b.code('G', 43)) s.offset = true;
    if (const Word* h = b.find('H')) s.h = h->value;
    if (b.code('M', 6)) {
      if (s.selected < 0) {
        none.add(op, at_line(line, "a tool change without a tool number"));
      } else {
        // T0 is reported but still followed like any other number, so its length register is
        // checked as well.
        if (s.selected < 1) zero.add(op, at_line(line, "a tool change to T" + number_text(s.selected) + " (" + b.comment + ")"));
        auto it = names.find(s.selected);
        if (it != names.end() && !same_tool(it->second, b.comment))
          twice.add(op, at_line(line, "T" + number_text(s.selected) + " names " + it->second + " and " + b.comment));
        // emplace keeps the name already stored, so each later change is compared with the first
        // tool seen under the number.
        names.emplace(s.selected, b.comment);
        uses.push_back({static_cast<int>(s.selected), b.comment, p.file, line, op});
      }
      // From here the next Z that is no home move must carry this tool's length offset.
      s.pending = true, s.number = s.selected, s.changed_at = line;
    }
    check_offset(s, b, line, op, offset);
  }
  emit(out, p.file, "T0", zero);
  emit(out, p.file, "T-missing", none);
  emit(out, p.file, "H", offset);
  emit(out, p.file, "T-twice", twice);
}

// ---- bytes, paths, blocks

void character_findings(const Posted& p, std::vector<Line>& out) {
  Count bad;
  int line = 1;
  for (size_t i = 0; i < p.text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(p.text[i]);
    if (c == '\n') {
      ++line;
      continue;
    }
    // A carriage return is accepted only directly before a line feed; alone inside a line it is
    // reported.
    bool cr_ending = c == '\r' && i + 1 < p.text.size() && p.text[i + 1] == '\n';
    // A tab falls below 0x20 and is reported too, while bytes from 0x80 up, as in Chinese names,
    // pass.
    if ((c < 0x20 && !cr_ending) || c == 0x7f) {
      char what[48];
      std::snprintf(what, sizeof what, "the control character 0x%02X", c);
      bad.add("", at_line(line, what));
    }
  }
  emit(out, p.file, "character", bad);
}

// The definitions a file is judged by: its folder's post; else the posts
// its extension is listed with first, then every other, the best reading
// kept (the set-up sheet may give any post's files a fixed extension).
std::vector<int> candidates(const Posted& p, const PostDefinitions& defs) {
  std::filesystem::path path(p.file);
  std::string folder = path.parent_path().filename().string(), ext = path.extension().string();
  // The extension is compared without its dot and without regard to case; the folder must match
  // the post's name exactly.
  if (!ext.empty()) ext = ext.substr(1);
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::vector<int> by_folder, by_ext, all;
  for (const PostEntry& e : defs.posts) {
    auto add = [&](std::vector<int>& v) {
      // Several posts may share one definition, which is then tried once.
      if (std::find(v.begin(), v.end(), e.definition) == v.end()) v.push_back(e.definition);
    };
    if (e.post == folder) add(by_folder);
    if (lower(e.extension) == lower(ext)) add(by_ext);
    add(all);
  }
  // A folder named after a post settles the matter: no other definition may excuse its blocks.
  if (!by_folder.empty()) return by_folder;
  // The rest go behind those of the extension, so the order decides which is tried first and which
  // wins a tie.
  for (int d : all)
    if (std::find(by_ext.begin(), by_ext.end(), d) == by_ext.end()) by_ext.push_back(d);
  return by_ext;
}

// Blocks the definition does not form, and line numbers out of its count.
void judge_form(const Posted& p, const PostDefinition& def, Count& blocks, Count& numbers) {
  std::vector<std::string> lines = lines_of(p.text);
  long expected = def.line_first;
  bool resync = false;  // after a block not formed the count is taken up again
  for (size_t i = 0; i < lines.size(); ++i) {
    int line = static_cast<int>(i) + 1;
    long n = -1;
    if (!definition_forms(def, lines[i], n)) {
      blocks.add("", at_line(line, "\"" + lines[i] + "\" is no block of " + def.file));
      // The number of a block that was not formed is unknown, so the next one read is accepted as
      // it stands; otherwise one bad block would also be reported as a break in the count.
      resync = true;
      continue;
    }
    // A block that the definition forms without a number leaves the count where it is.
    if (n < 0) continue;
    // Past the largest number the count may start again: with first 10, step 10 and largest 9990,
    // N10 is accepted where 10000 would be next.
    bool wrapped = expected > def.line_largest && n == def.line_first;
    if (n != expected && !wrapped && !resync)
      numbers.add("", at_line(line, "N" + std::to_string(n) + " where " + def.file + " counts N" + std::to_string(expected)));
    // Counts on from the number read, not from the one expected, so a single jump does not make
    // every later block wrong.
    expected = n + def.line_step;
    resync = false;
  }
}

void form_findings(const Posted& p, const PostDefinitions& defs, std::vector<Line>& out) {
  Count best_blocks, best_numbers;
  std::string best_def;
  bool first = true;
  for (int d : candidates(p, defs)) {
    Count blocks, numbers;
    judge_form(p, defs.definitions[d], blocks, numbers);
    // Keeps the definition with the fewest findings; a tie stays with the earlier candidate. first
    // makes sure that the opening candidate is taken whatever its count.
    if (first || blocks.n + numbers.n < best_blocks.n + best_numbers.n) best_blocks = blocks, best_numbers = numbers;
    first = false;
    // Nothing can beat a reading without findings, so the rest need not be tried.
    if (blocks.n + numbers.n == 0) break;
  }
  emit(out, p.file, "block", best_blocks);
  emit(out, p.file, "numbers", best_numbers);
}

void path_findings(const Posted& p, const std::string& drives, std::vector<Line>& out) {
  // The length that counts is that of the path on the shop's drive, not of the path the file has
  // here.
  std::string shop = shop_path(p.file, drives);
  size_t n = path_characters(shop);
  if (n <= kLongestPath) return;
  // The value of this line is the length of the path, where the other kinds give the number of
  // occurrences.
  out.push_back({p.file, "-", "control/path", std::to_string(n) + " characters, more than Windows opens: " + shop,
                 static_cast<double>(n)});
}

// ---- the files of one folder together

double program_number(const Posted& p, int& line) {
  std::vector<std::string> lines = lines_of(p.text);
  for (size_t i = 0; i < lines.size(); ++i) {
    ReadBlock b = read_block(lines[i]);
    // The first O word of the file decides. An O inside a comment is not seen, since comments are
    // split off before the words are read.
    if (const Word* o = b.find('O')) {
      line = static_cast<int>(i) + 1;
      return o->value;
    }
  }
  line = 0;
  return -1;
}

void folder_findings(const std::vector<Posted>& files, const std::vector<ToolUse>& uses, std::vector<Line>& out) {
  std::map<std::string, std::map<double, std::string>> numbers;     // folder -> O -> file
  std::map<std::string, std::map<int, const ToolUse*>> tools;        // folder -> T -> first use
  auto folder_of = [](const std::string& f) { return std::filesystem::path(f).parent_path().string(); };
  for (const Posted& p : files) {
    int line = 0;
    double o = program_number(p, line);
    Count range, twice;
    if (o < 1 || o > 9999 || o != std::floor(o))
      range.add("", line ? at_line(line, "O" + number_text(o) + ": a control numbers programmes O1 to O9999")
                         : std::string("no programme number"));
    auto& taken = numbers[folder_of(p.file)];
    auto it = taken.find(o);
    // The first file keeps the number and each later one is reported against it. The test for o >=
    // 0 stops files without a number from counting as twins of each other.
    if (o >= 0 && it != taken.end()) twice.add("", at_line(line, "O" + number_text(o) + " is also " + it->second + "'s"));
    else taken.emplace(o, p.file);
    emit(out, p.file, "O-range", range);
    emit(out, p.file, "O-twice", twice);
  }
  std::map<std::string, Count> clash;
  for (const ToolUse& u : uses) {
    // The map holds pointers into uses, which must not grow while they are in use; it is complete
    // before this function is called.
    auto& first = tools[folder_of(u.file)];
    auto it = first.find(u.number);
    if (it == first.end()) {
      first.emplace(u.number, &u);
    } else if (!same_tool(it->second->tool, u.tool) && it->second->file != u.file) {
      // Reported against the later file, and only across files: two tools under one number within
      // a file are already found by tool_findings.
      clash[u.file].add(u.op, at_line(u.line, "T" + std::to_string(u.number) + " (" + u.tool + ") is " +
                                                  it->second->tool + " in " + it->second->file));
    }
  }
  for (const auto& kv : clash) emit(out, kv.first, "T-folder", kv.second);
}

}  // namespace

std::string shop_path(const std::string& file, const std::string& drives) {
  namespace fs = std::filesystem;
  // Works on the text of the path alone: a relative path is completed from the current folder, and
  // "." and ".." are resolved without following links.
  fs::path abs = fs::absolute(fs::path(file)).lexically_normal();
  if (!drives.empty()) {
    fs::path root = fs::absolute(fs::path(drives)).lexically_normal();
    fs::path rel = abs.lexically_relative(root);
    // Below the drives folder at least two parts are needed, the drive and something on it; a path
    // starting with ".." lies outside and keeps its local name.
    if (!rel.empty() && *rel.begin() != ".." && std::distance(rel.begin(), rel.end()) >= 2) {
      auto part = rel.begin();
      // The first part gives the drive letter: with /run/drives as root, e/NC/E01/A.nc becomes
      // E:\NC\E01\A.nc.
      std::string out(1, static_cast<char>(std::toupper(static_cast<unsigned char>(part->string()[0]))));
      out += ":";
      for (++part; part != rel.end(); ++part) out += "\\" + part->string();
      return out;
    }
  }
  return abs.string();
}

size_t path_characters(const std::string& path) {
  size_t n = 0;
  // A byte from 0x81 up takes the following byte with it, so four such bytes between "E:\" and
  // ".nc" make 10 bytes but 8 characters. At the very end of the path it counts alone.
  for (size_t i = 0; i < path.size(); ++i, ++n)
    if (static_cast<unsigned char>(path[i]) >= 0x81 && i + 1 < path.size()) ++i;
  return n;
}

std::vector<Line> control_findings(const std::vector<Posted>& files, const PostDefinitions& defs,
                                   const std::string& drives) {
  std::vector<Line> out;
  // Gathered over all files, because the folder check compares the tools of one file with those of
  // another and so has to run last.
  std::vector<ToolUse> uses;
  for (const Posted& p : files) {
    character_findings(p, out);
    tool_findings(p, out, uses);
    form_findings(p, defs, out);
    path_findings(p, drives, out);
  }
  folder_findings(files, uses, out);
  return out;
}

}  // namespace ncv
