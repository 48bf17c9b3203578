// The NC reader: one block a line, words of a letter and a number,
// comments in parentheses; modal motion, plane and distance mode as the
// controls these posts write for keep them.
#include "nc_program.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "block_text.hpp"

namespace ncv {

namespace {

constexpr double kUnknown = NAN;
// Chords of an arc stay within this of the arc.
constexpr double kArcSag = 0.0005;

struct Block {
  std::map<char, double> words;  // last value of each letter (G and M kept apart)
  std::vector<int> g, m;         // G and M codes, times ten (G28 -> 280)
  std::string comment;
  bool has(char c) const { return words.count(c) != 0; }
  double at(char c) const { return words.at(c); }
};

struct State {
  Vec pos{kUnknown, kUnknown, kHomeZ};
  int motion = 0;        // 0 1 2 3, or 81 82 83 73 for a cycle, -1 none
  int plane = 17;
  bool incremental = false;
  bool cycle_to_initial = true;  // G98 (initial level) or G99 (R level)
  double cycle_r = kUnknown, cycle_z = kUnknown, cycle_initial = kUnknown;
  int operation = -1;
  bool moved = false;  // the operation has moved other than home
  std::string tool_name;
  int tool_number = 0;
};

bool parse_block(const std::string& raw, Block& b, std::string& error) {
  // The code is read as one text: a number may run on across a comment
  // (X1(c)2 reads X12).
  BlockText text = split_block(raw);
  b.comment = text.comment;
  std::string code;
  for (const std::string& piece : text.code) code += piece;
  for (size_t i = 0; i < code.size();) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(code[i])));
    if (std::isspace(static_cast<unsigned char>(c)) || c == '%') {
      ++i;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      error = std::string("unexpected '") + c + "'";
      return false;
    }
    char* end = nullptr;
    double v = std::strtod(code.c_str() + i + 1, &end);
    if (end == code.c_str() + i + 1) {
      error = std::string("word ") + c + " without a number";
      return false;
    }
    i = static_cast<size_t>(end - code.c_str());
    if (c == 'G') b.g.push_back(static_cast<int>(std::lround(v * 10)));
    else if (c == 'M') b.m.push_back(static_cast<int>(std::lround(v * 10)));
    else b.words[c] = v;
  }
  return true;
}

bool known(Vec p) { return !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z); }

void add_move(NcProgram& prog, State& s, MoveKind kind, Vec to, int line) {
  Vec from = s.pos;
  if (std::isnan(from.x)) from.x = to.x;
  if (std::isnan(from.y)) from.y = to.y;
  if (known(from) && known(to) && s.operation >= 0) prog.moves.push_back({kind, from, to, line, s.operation});
  s.pos = to;
}

// The block's target from its X Y Z words (absolute or incremental).
Vec target_of(const Block& b, const State& s) {
  Vec t = s.pos;
  auto take = [&](char c, double& axis) {
    if (!b.has(c)) return;
    axis = s.incremental ? (std::isnan(axis) ? 0 : axis) + b.at(c) : b.at(c);
  };
  take('X', t.x);
  take('Y', t.y);
  take('Z', t.z);
  return t;
}

// Plane coordinates (u, v) and the normal axis w of a point for G17/18/19.
void to_plane(int plane, Vec p, double& u, double& v, double& w) {
  if (plane == 17) { u = p.x; v = p.y; w = p.z; }
  else if (plane == 18) { u = p.z; v = p.x; w = p.y; }
  else { u = p.y; v = p.z; w = p.x; }
}
Vec from_plane(int plane, double u, double v, double w) {
  if (plane == 17) return {u, v, w};
  if (plane == 18) return {v, w, u};
  return {w, u, v};
}

bool add_arc(NcProgram& prog, State& s, const Block& b, Vec to, int line, std::string& error) {
  Vec from = s.pos;
  if (!known(from)) {
    error = "an arc from an unknown position";
    return false;
  }
  double u0, v0, w0, u1, v1, w1;
  to_plane(s.plane, from, u0, v0, w0);
  to_plane(s.plane, to, u1, v1, w1);
  bool ccw = s.motion == 3;
  double cu, cv;
  if (b.has('R')) {
    double r = b.at('R'), du = u1 - u0, dv = v1 - v0, chord = std::hypot(du, dv);
    if (chord < 1e-12 || std::fabs(r) < chord / 2 - 1e-6) {
      error = "an arc radius shorter than half its chord";
      return false;
    }
    double h = std::sqrt(std::max(r * r - chord * chord / 4, 0.0));
    double side = ((r > 0) == ccw) ? 1 : -1;
    cu = u0 + du / 2 - side * h * dv / chord;
    cv = v0 + dv / 2 + side * h * du / chord;
  } else {
    char cu_word = s.plane == 17 ? 'I' : (s.plane == 18 ? 'K' : 'J');
    char cv_word = s.plane == 17 ? 'J' : (s.plane == 18 ? 'I' : 'K');
    cu = u0 + (b.has(cu_word) ? b.at(cu_word) : 0);
    cv = v0 + (b.has(cv_word) ? b.at(cv_word) : 0);
  }
  double r0 = std::hypot(u0 - cu, v0 - cv), r1 = std::hypot(u1 - cu, v1 - cv);
  if (std::fabs(r0 - r1) > 0.002 + 1e-4 * r0) {
    std::ostringstream m;
    m << "arc ends lie " << std::fabs(r0 - r1) << " apart in radius";
    error = m.str();
    return false;
  }
  double a0 = std::atan2(v0 - cv, u0 - cu), a1 = std::atan2(v1 - cv, u1 - cu);
  double sweep = ccw ? a1 - a0 : a0 - a1;
  while (sweep <= 1e-12) sweep += 2 * M_PI;
  double r = (r0 + r1) / 2;
  double step = r > kArcSag ? 2 * std::acos(1 - kArcSag / r) : sweep;
  int n = std::max(1, std::min(20000, static_cast<int>(std::ceil(sweep / step))));
  for (int i = 1; i <= n; ++i) {
    double f = static_cast<double>(i) / n;
    double a = a0 + (ccw ? 1 : -1) * sweep * f;
    double rr = r0 + (r1 - r0) * f;
    Vec p = i == n ? to : from_plane(s.plane, cu + rr * std::cos(a), cv + rr * std::sin(a), w0 + (w1 - w0) * f);
    add_move(prog, s, MoveKind::feed, p, line);
  }
  return true;
}

bool run_cycle(NcProgram& prog, State& s, const Block& b, int line, std::string& error) {
  if (b.has('R')) s.cycle_r = s.incremental ? s.cycle_initial + b.at('R') : b.at('R');
  if (b.has('Z')) s.cycle_z = s.incremental ? s.cycle_r + b.at('Z') : b.at('Z');
  if (std::isnan(s.cycle_r) || std::isnan(s.cycle_z)) {
    error = "a drilling cycle without its R or Z level";
    return false;
  }
  Vec at = s.pos;
  if (b.has('X')) at.x = s.incremental ? at.x + b.at('X') : b.at('X');
  if (b.has('Y')) at.y = s.incremental ? at.y + b.at('Y') : b.at('Y');
  add_move(prog, s, MoveKind::rapid, {at.x, at.y, s.pos.z}, line);
  add_move(prog, s, MoveKind::rapid, {at.x, at.y, s.cycle_r}, line);
  add_move(prog, s, MoveKind::feed, {at.x, at.y, s.cycle_z}, line);
  // The return leaves the hole along its axis: fed for a tapping or boring
  // cycle, rapid here, checked the same way.
  add_move(prog, s, MoveKind::rapid, {at.x, at.y, s.cycle_to_initial ? s.cycle_initial : s.cycle_r}, line);
  return true;
}

void start_operation(NcProgram& prog, State& s, const std::string& name) {
  prog.operations.push_back({name, s.tool_name, s.tool_number});
  s.operation = static_cast<int>(prog.operations.size()) - 1;
  s.moved = false;
}

bool has_g(const Block& b, int code) {
  for (int g : b.g)
    if (g == code) return true;
  return false;
}

bool run_block(NcProgram& prog, State& s, const Block& b, int line, std::string& error) {
  bool home = false, cycle_start = false;
  for (int g : b.g) {
    switch (g) {
      case 0: case 10: case 20: case 30: s.motion = g / 10; break;
      case 170: case 180: case 190: s.plane = g / 10; break;
      case 900: s.incremental = false; break;
      case 910: s.incremental = true; break;
      case 280: home = true; break;
      case 800: s.motion = -1; break;
      case 980: s.cycle_to_initial = true; break;
      case 990: s.cycle_to_initial = false; break;
      case 730: case 810: case 820: case 830: s.motion = g / 10; cycle_start = true; break;
      default: break;  // G40 G49 G54 G43 G21 G94 ...: no motion of their own
    }
  }
  bool tool_change = false;
  for (int m : b.m) tool_change = tool_change || m == 60;
  if (tool_change) {
    s.tool_name = b.comment;
    s.tool_number = b.has('T') ? static_cast<int>(b.at('T')) : s.tool_number;
    // A change after the operation's comment (and the return home before
    // it) names its tool; one within an operation that has moved already
    // starts another under the same name.
    if (s.operation < 0 || s.moved) start_operation(prog, s, s.operation < 0 ? prog.name : prog.operations[s.operation].name);
    prog.operations[s.operation].tool_name = s.tool_name;
    prog.operations[s.operation].tool_number = s.tool_number;
    return true;
  }
  if (b.has('O')) {
    prog.name = b.comment;
    return true;
  }
  bool moves = b.has('X') || b.has('Y') || b.has('Z');
  if (!moves && b.words.size() <= 1 && b.g.empty() && b.m.empty() && !b.comment.empty()) {
    if (!(b.words.empty() || b.has('N'))) return true;
    start_operation(prog, s, b.comment);
    return true;
  }
  if (home) {
    // G28 through the given point to home on the axes named: up and away.
    add_move(prog, s, MoveKind::rapid, {s.pos.x, s.pos.y, kHomeZ}, line);
    return true;
  }
  if (!moves && !(s.motion >= 73 && cycle_start)) return true;
  if (s.operation < 0) start_operation(prog, s, prog.name);
  s.moved = true;
  if (s.motion >= 73) {
    if (cycle_start) s.cycle_initial = s.pos.z;
    return run_cycle(prog, s, b, line, error);
  }
  Vec to = target_of(b, s);
  if (s.motion == 2 || s.motion == 3) return add_arc(prog, s, b, to, line, error);
  if (s.motion < 0) {
    error = "a motion after G80 without G00 or G01";
    return false;
  }
  if (has_g(b, 430) || s.motion == 0) add_move(prog, s, s.motion == 0 ? MoveKind::rapid : MoveKind::feed, to, line);
  else add_move(prog, s, MoveKind::feed, to, line);
  return true;
}

}  // namespace

bool read_nc(const std::string& text, NcProgram& out, std::string& error) {
  out = NcProgram{};
  State s;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    Block b;
    std::string why;
    if (!parse_block(raw, b, why) || !run_block(out, s, b, line, why)) {
      error = "line " + std::to_string(line) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace ncv
