// The STEP and IGES texts read by their own rules before the kernel's reader
// sees them. The kernel's reader passes over what it cannot parse (a repeated
// instance, a reference to nothing, a section cut short) and gives a model
// without those parts, and a number that is none can hold it until its time
// limit: such a file is refused here, at once, with the reason.
#include "model_text.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "core/error.hpp"
#include "core/model_size.hpp"
#include "uf_errors.h"

namespace kx::geom {

namespace {

[[noreturn]] void refuse_text(const std::string& why) { fail(UF_err_import_failed, "the model file is refused: " + why); }

// A byte no text of the kind holds (control bytes other than line ends and
// tabs): a binary or damaged file.
void check_text_bytes(const std::string& bytes) {
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\n' && u != '\r' && u != '\t' && u != '\f') refuse_text("a byte outside its text");
  }
}

// ---- STEP

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Walks the instances of a STEP text. Statements that start with a word
// (the header's entities, the section keywords) are passed over; those in
// the data section that start with "#n =" are the instances.
struct StepScan {
  const std::string& s;
  size_t at = 0, end = 0;
  bool in_data = false;
  std::unordered_set<unsigned long> defined;
  std::vector<unsigned long> referred;
  ModelTextCounts counts;

  // Statement state.
  bool first_token = true, skipping = false, point = false;
  int depth = 0;
  std::vector<std::string> keywords;

  explicit StepScan(const std::string& text) : s(text) {}

  void skip_quoted(char quote) {
    size_t close = s.find(quote, at + 1);
    if (close == std::string::npos || close >= end) refuse_text("a string that is never closed");
    at = close + 1;   // a doubled quote inside is two strings side by side
  }

  unsigned long instance_number() {
    size_t from = ++at;
    while (at < end && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
    if (at == from || at - from > 9) refuse_text("a \"#\" without an instance number");
    return std::strtoul(s.c_str() + from, nullptr, 10);
  }

  void number() {
    size_t from = at;
    while (at < end && (std::isdigit(static_cast<unsigned char>(s[at])) || std::strchr(".eE+-", s[at]))) ++at;
    std::string text = s.substr(from, at - from);
    char* stop = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str() || *stop != '\0') refuse_text("a number that does not read: " + text);
    if (errno == ERANGE && std::fabs(v) > 1) refuse_text("a number beyond what a file holds: " + text);
    if (!std::isfinite(v)) refuse_text("a number that is none: " + text);
    if (point && !within_model_size(v)) refuse_text("a point beyond the model's size: " + text);
  }

  void word() {
    size_t from = at;
    while (at < end && is_word_char(s[at])) ++at;
    std::string w = s.substr(from, at - from);
    if (first_token) {
      // A statement of the header or a section keyword.
      if (w == "DATA") in_data = true;
      if (w == "ENDSEC") in_data = false;
      skipping = true;
      return;
    }
    size_t next = at;
    while (next < end && std::isspace(static_cast<unsigned char>(s[next]))) ++next;
    if (next >= end || s[next] != '(') refuse_text("a value that is no number, string or reference: " + w);
    keywords.push_back(w);
    if (w == "CARTESIAN_POINT") point = true;
  }

  void end_statement() {
    if (!skipping && depth != 0) refuse_text("an instance whose brackets do not close");
    for (const std::string& k : keywords) {
      if (k == "ADVANCED_FACE" || k == "FACE_SURFACE") {
        ++counts.faces;
        break;
      }
      if (k == "MANIFOLD_SOLID_BREP" || k == "BREP_WITH_VOIDS" || k == "FACETED_BREP") {
        ++counts.solids;
        break;
      }
    }
    first_token = true;
    skipping = point = false;
    depth = 0;
    keywords.clear();
  }

  void instance_start() {
    unsigned long id = instance_number();
    while (at < end && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
    if (at >= end || s[at] != '=') refuse_text("an instance without \"=\" after #" + std::to_string(id));
    ++at;
    if (!defined.insert(id).second) refuse_text("instance #" + std::to_string(id) + " is defined twice");
    ++counts.entities;
  }

  void token() {
    char c = s[at];
    if (c == '\'' || c == '"') return skip_quoted(c);
    if (c == '/' && at + 1 < end && s[at + 1] == '*') {
      size_t close = s.find("*/", at + 2);
      at = close == std::string::npos ? end : close + 2;
      return;
    }
    if (c == ';') {
      ++at;
      return end_statement();
    }
    if (skipping || std::isspace(static_cast<unsigned char>(c))) {
      ++at;
      return;
    }
    if (first_token && c == '#' && in_data) {
      first_token = false;
      return instance_start();
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return word();
    first_token = false;
    if (c == '#') return referred.push_back(instance_number());
    if (c == '.' && at + 1 < end && std::isalpha(static_cast<unsigned char>(s[at + 1]))) {
      size_t close = s.find('.', at + 1);   // an enumeration: .T., .UNSPECIFIED.
      at = close == std::string::npos || close >= end ? end : close + 1;
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.') return number();
    if (c == '=') refuse_text("an \"=\" inside an instance (two instances run together)");
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) refuse_text("an instance whose brackets do not close");
    ++at;   // , $ *
  }
};

}  // namespace

ModelTextCounts check_step_model_text(const std::string& bytes) {
  size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || bytes.compare(first, 13, "ISO-10303-21;") != 0) refuse_text("not a STEP file");
  size_t close = bytes.rfind("END-ISO-10303-21;");
  if (close == std::string::npos || close < first + 13) refuse_text("the STEP file is cut short");
  check_text_bytes(bytes);
  StepScan scan(bytes);
  scan.at = first + 13;
  scan.end = close;
  while (scan.at < scan.end) scan.token();
  if (!scan.first_token) refuse_text("the last instance is not closed by \";\"");
  for (unsigned long id : scan.referred)
    if (!scan.defined.count(id)) refuse_text("a reference to #" + std::to_string(id) + ", which the file does not define");
  return scan.counts;
}

// ---- IGES

namespace {

// The number in columns [from, from + width) of a record (1-based columns);
// -1 when they hold no whole number.
long iges_field(const std::string& line, size_t column, size_t width) {
  if (line.size() < column - 1 + width) return -1;
  std::string f = line.substr(column - 1, width);
  size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
  if (a == std::string::npos) return 0;   // a blank field is 0, as the standard has it
  f = f.substr(a, b - a + 1);
  for (char c : f)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  return f.size() > 9 ? -1 : std::strtol(f.c_str(), nullptr, 10);
}

struct IgesRecords {
  std::vector<std::string> by_section[4];   // S G D P
  std::string terminate;
};

int section_index(char letter) { return static_cast<int>(std::strchr("SGDP", letter) - "SGDP"); }

// The records in their sections, checked for form, order and numbering.
IgesRecords split_iges_records(const std::string& bytes) {
  IgesRecords r;
  std::istringstream in(bytes);
  std::string line;
  int last = -1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.size() < 73 || line.size() > 80 || !std::strchr("SGDPT", line[72]))
      refuse_text("a record that is not an IGES record");
    if (!r.terminate.empty()) refuse_text("records after the terminate record");
    if (line[72] == 'T') {
      r.terminate = line;
      continue;
    }
    int section = section_index(line[72]);
    if (section < last) refuse_text("the IGES sections are out of order");
    last = section;
    auto& records = r.by_section[section];
    records.push_back(line);
    if (line.size() == 80 && iges_field(line, 74, 7) != static_cast<long>(records.size()))
      refuse_text(std::string("a record out of its place in section ") + line[72]);
  }
  if (r.terminate.empty()) refuse_text("the IGES file is cut short");
  return r;
}

// The terminate record counts each section's records: a file cut short or
// with records lost keeps a terminate record that says otherwise.
void check_terminate_counts(const IgesRecords& r) {
  for (int i = 0; i < 4; ++i) {
    size_t column = static_cast<size_t>(i) * 8 + 1;
    if (r.terminate[column - 1] != "SGDP"[i]) refuse_text("the terminate record does not read");
    long counted = iges_field(r.terminate, column + 1, 7);
    if (counted != static_cast<long>(r.by_section[i].size()))
      refuse_text(std::string("section ") + "SGDP"[i] + " holds " + std::to_string(r.by_section[i].size()) +
                  " records, the terminate record says " + std::to_string(counted));
  }
}

// Each directory entry's parameter lines lie in the parameter section and
// name that entry as theirs; faces are face entities, else the trimmed and
// bounded surfaces that are no part of another entity; solids are 186.
ModelTextCounts check_directory(const IgesRecords& r) {
  const auto& d = r.by_section[2];
  const auto& p = r.by_section[3];
  if (d.size() % 2 != 0) refuse_text("a directory entry without its second record");
  ModelTextCounts counts;
  int faces = 0, surfaces = 0;
  for (size_t i = 0; i + 1 < d.size(); i += 2) {
    long type = iges_field(d[i], 1, 8), start = iges_field(d[i], 9, 8), lines = iges_field(d[i + 1], 25, 8);
    long entry = static_cast<long>(i) + 1;
    if (type < 0) refuse_text("directory entry " + std::to_string(entry) + " has no entity type");
    if (type == 0) continue;   // the null entity
    if (start < 1 || lines < 1 || start + lines - 1 > static_cast<long>(p.size()))
      refuse_text("directory entry " + std::to_string(entry) + " points outside the parameter section");
    for (long k = start; k < start + lines; ++k)
      if (iges_field(p[static_cast<size_t>(k - 1)], 66, 7) != entry)
        refuse_text("parameter record " + std::to_string(k) + " does not belong to directory entry " +
                    std::to_string(entry));
    // The parameters open with the entity's type, as its directory entry has it.
    const std::string& first = p[static_cast<size_t>(start - 1)];
    size_t digits = first.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || std::strtol(first.c_str(), nullptr, 10) != type)
      refuse_text("the parameters of directory entry " + std::to_string(entry) + " are of another entity type");
    // Subordinate status 1 or 3: the surface is part of another entity;
    // 0 or 2 (referred to by a group, say) it is a face of its own.
    long subordinate = d[i].size() >= 72 ? iges_field(d[i], 67, 2) : 0;
    bool standalone = subordinate == 0 || subordinate == 2;
    if (type == 186) ++counts.solids;
    else if (type == 510) ++faces;
    else if ((type == 144 || type == 143) && standalone) ++surfaces;
  }
  counts.entities = static_cast<int>(d.size() / 2);
  counts.faces = faces > 0 ? faces : surfaces;
  return counts;
}

}  // namespace

ModelTextCounts check_iges_model_text(const std::string& bytes) {
  check_text_bytes(bytes);
  IgesRecords records = split_iges_records(bytes);
  check_terminate_counts(records);
  return check_directory(records);
}

}  // namespace kx::geom
