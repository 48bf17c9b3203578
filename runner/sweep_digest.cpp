/*
 * Reduces a file to a short digest that ignores run-to-run differences: content_digest gets a
 * canonical text from content_text, which picks a reader by the lower-cased extension, and hashes
 * that text. Parts are decoded into a temporary part and dumped, STEP and IGES files become counts
 * of entity types, and other files go through zip_entries, which rewrites only zip containers.
 * Bytes a reader can't make sense of give a fixed or explanatory text, so they still get a digest.
 * Only part_content touches shared state, the kx session, whose display part, work part and faults
 * it saves and puts back.
 */
#include "sweep_digest.hpp"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "core/describe.hpp"
#include "core/error.hpp"
#include "core/session.hpp"
#include "part/partfile.hpp"

namespace fs = std::filesystem;

namespace kxrun {
namespace {

std::string lower_extension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// A zip container's entries (a workbook) as "NAME CRC SIZE" lines from its
// central directory, the entries' times left out: the same content written
// at another moment is the same file. The bytes as they are for another file.
std::string zip_entries(const std::string& bytes) {
  if (bytes.compare(0, 4, "PK\x03\x04") != 0) return bytes;
  auto u16 = [&](size_t at) {
    // A read past the end gives 0, so a truncated container never indexes outside the bytes.
    return at + 2 <= bytes.size() ? static_cast<size_t>(static_cast<unsigned char>(bytes[at]) |
                                                        static_cast<unsigned char>(bytes[at + 1]) << 8)
                                  : 0;
  };
  auto u32 = [&](size_t at) { return at + 4 <= bytes.size() ? static_cast<uint32_t>(u16(at) | u16(at + 2) << 16) : 0u; };
  std::string out;
  // 46 is the length of an entry's fixed header, with the name right after it; the bound keeps the
  // substr start valid when the last header is cut short.
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos && at + 46 <= bytes.size();
       at = bytes.find("PK\x01\x02", at + 46)) {
    size_t name_length = u16(at + 28);
    out += bytes.substr(at + 46, name_length) + " " + std::to_string(u32(at + 16)) + " " +
           std::to_string(u32(at + 24)) + "\n";
  }
  return out.empty() ? bytes : out;
}

// The text with every "#N" replaced by "#K", K counting the tags in the
// order they first appear: a part read in another session gets other tags.
std::string tags_in_order(const std::string& text) {
  std::map<std::string, std::string> seen;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t end = i + 1;
    while (text[i] == '#' && end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // Nothing was consumed beyond one character: either no '#', or a '#' without digits, which is
    // copied as it is.
    if (end == i + 1) {
      out += text[i++];
      continue;
    }
    auto [it, fresh] = seen.emplace(text.substr(i, end - i), "");
    // The size already includes the new entry, so numbering starts at 1: "#52 #7 #52" becomes "#1
    // #2 #1".
    if (fresh) it->second = "#" + std::to_string(seen.size());
    out += it->second;
    i = end;
  }
  return out;
}

std::string counts_text(const std::map<std::string, long>& counts, long total) {
  std::string out = "entities " + std::to_string(total) + "\n";
  for (const auto& [name, n] : counts) out += name + " " + std::to_string(n) + "\n";
  return out;
}

// The entity names of one STEP instance's text after its '=': one for a
// simple instance, each member's for a complex one "(A(...)B(...))".
void count_instance(const std::string& rhs, std::map<std::string, long>& counts) {
  size_t i = rhs.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return;
  // Names count only at the instance's own level: depth 1 inside a complex instance's outer
  // bracket, else 0. "(A(X(1))B(2))" counts A and B but not X, which stands at depth 2.
  const bool complex = rhs[i] == '(';
  int depth = complex ? 1 : 0;
  if (complex) ++i;
  bool quoted = false;
  for (; i < rhs.size(); ++i) {
    char c = rhs[i];
    if (quoted) {
      if (c == '\'') quoted = false;
      continue;
    }
    if (c == '\'') quoted = true;
    else if (c == '(') ++depth;
    else if (c == ')') --depth;
    else if (std::isalpha(static_cast<unsigned char>(c)) && depth == (complex ? 1 : 0)) {
      size_t end = i;
      while (end < rhs.size() && (std::isalnum(static_cast<unsigned char>(rhs[end])) || rhs[end] == '_')) ++end;
      ++counts[rhs.substr(i, end - i)];
      // The loop's ++i then lands on the character after the name, so its '(' is still counted in
      // depth.
      i = end - 1;
      if (!complex) return;
    }
  }
}

}  // namespace

bool digested_by_content(const std::string& path) {
  const std::string ext = lower_extension(path);
  for (const char* kind : {".prt", ".stp", ".step", ".igs", ".iges"})
    if (ext == kind) return true;
  return false;
}

std::string part_content(const std::string& bytes) {
  kx::Session& s = kx::session();
  const tag_t display = s.display_part, work = s.work_part;
  const std::vector<kx::Fault> faults = s.faults;
  s.faults.clear();
  kx::Part& part = s.new_part("sweep-digest.prt", 1);
  std::string text;
  // A decoding failure becomes the text, so the session is still restored below.
  try {
    kx::decode_part(bytes, part);
    text = kx::dump_part(part);
    // With no newline in the dump, npos + 1 wraps to 0 and the whole text is kept.
    text = tags_in_order(text.substr(text.find('\n') + 1));
  } catch (const std::exception& e) {
    text = std::string("unreadable: ") + e.what();
  }
  // Removal comes before the restoring lines, so they have the last word on the display part, work
  // part and faults.
  s.remove_part(part.tag);
  s.display_part = display;
  s.work_part = work;
  s.faults = faults;
  return text;
}

std::string step_content(const std::string& bytes) {
  size_t at = bytes.find("DATA;");
  if (at == std::string::npos) return "not a STEP file";
  std::map<std::string, long> counts;
  long total = 0;
  std::string statement;
  bool quoted = false;
  for (size_t i = at + 5; i < bytes.size(); ++i) {
    char c = bytes[i];
    // A doubled quote inside a string toggles twice and leaves the state right; a ';' within
    // quotes doesn't end the statement.
    if (c == '\'') quoted = !quoted;
    if (c != ';' || quoted) {
      statement += c;
      continue;
    }
    size_t start = statement.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && statement.compare(start, 6, "ENDSEC") == 0) break;
    size_t eq = statement.find('=');
    if (start != std::string::npos && statement[start] == '#' && eq != std::string::npos) {
      // One per instance, while a complex instance adds several names, so the counts can sum to
      // more than the total.
      ++total;
      count_instance(statement.substr(eq + 1), counts);
    }
    statement.clear();
  }
  return counts_text(counts, total);
}

std::string iges_content(const std::string& bytes) {
  std::map<std::string, long> counts;
  long total = 0;
  bool first_of_pair = true;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 73 || line[72] != 'D') continue;
    // A directory entry takes two 'D' lines; only the first is counted, or each entity would count
    // twice.
    if (first_of_pair) {
      std::string type = line.substr(0, 8);
      type.erase(0, type.find_first_not_of(' '));
      ++counts["type " + type];
      ++total;
    }
    first_of_pair = !first_of_pair;
  }
  return total == 0 ? "not an IGES file" : counts_text(counts, total);
}

std::string content_text(const std::string& path, const std::string& bytes) {
  const std::string ext = lower_extension(path);
  if (ext == ".prt") return part_content(bytes);
  if (ext == ".stp" || ext == ".step") return step_content(bytes);
  if (ext == ".igs" || ext == ".iges") return iges_content(bytes);
  return zip_entries(bytes);
}

std::string content_digest(const std::string& path, const std::string& bytes) {
  const std::string content = content_text(path, bytes);
  // Large enough for 16 hex digits, the colon, 20 decimal digits and the terminator: 38 characters
  // with a 64-bit size_t.
  char out[40];
  std::snprintf(out, sizeof out, "%zx:%zu", std::hash<std::string>()(content), content.size());
  return out;
}

}  // namespace kxrun
